// hud_probe --onboarding: the tutorials' arrow and speech box alone on a headless native stage.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/tutorials/TutorialArrow.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hudprobe {

namespace {

// The parsed options of one run. An empty textKey leaves the box without text, and an empty
// screenshot writes no picture.
struct OnboardingProbeOptions {
    std::string direction;
    std::string textKey;
    std::vector<std::string> libraries;
    // The path of the file itself, so --texts replaces all of it and not only the folder.
    std::string texts = std::string(VEX_HUD_PROBE_CONTENT) + "/texts/en.json";
    std::string screenshot;
    int stageWidth = 1024;
    int stageHeight = 768;
};

// Checks the form of the command line before any stage or art is loaded. An unknown argument
// throws, and so does a line without --onboarding.
OnboardingProbeOptions parseOnboardingProbeOptions(const std::vector<std::string>& arguments) {
    OnboardingProbeOptions options;
    // Takes the loop's own index by reference, so that reading a value can move past it. Otherwise
    // the value would come round as the next argument and end in the throw below.
    auto value = [&](std::size_t& index) -> const std::string& { return probeOptionValue(arguments, index); };
    // Kept apart from the text, so that a direction given as an empty string still counts as
    // given.
    bool hasDirection = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--onboarding") {
            options.direction = value(index);
            hasDirection = true;
        } else if (argument == "--text") {
            options.textKey = value(index);
        } else if (argument == "--art") {
            // The one option that adds up when repeated, in the order given. For the others the
            // last value wins.
            options.libraries.push_back(value(index));
        } else if (argument == "--texts") {
            options.texts = value(index);
        } else if (argument == "--screenshot") {
            options.screenshot = value(index);
        } else if (argument == "--stage") {
            parseStageSize(value(index), 64, 4096, options.stageWidth, options.stageHeight);
        } else {
            throw std::runtime_error("--onboarding does not take " + argument);
        }
    }
    if (!hasDirection)
        throw std::runtime_error("--onboarding wants a direction");
    return options;
}

std::string onboardingProbeNumber(double value) {
    // -0 prints as 0.
    return rt::num::toString(value == 0 ? 0.0 : value);
}

// Builds the stage, then the art and texts, and only then the arrow and box that draw on them.
// Returns 0 or throws; runOnboarding turns the exception into an exit code.
int runOnboardingProbe(const OnboardingProbeOptions& options, std::ostream& out, std::ostream& err) {
    // The built content's art and fonts when the settings name no content with art.
    auto stage = startProbeNativeStage(options.stageWidth, options.stageHeight);
    art::ArtLibrary::loadBundled();
    // The first library that fails ends the run, so later ones are not tried.
    for (const std::string& library : options.libraries) {
        if (!loadProbeArt(library, err))
            throw std::runtime_error("no library");
    }
    loadProbeTextsFile(options.texts);
    // The lookup has to follow the loading of the texts file. Without a key it is skipped and the
    // box is measured empty.
    const std::string text =
        options.textKey.empty() ? std::string() : managers::LocalizationManager::msg(options.textKey);

    auto arrow = std::make_shared<game::tutorials::TutorialArrow>();
    auto box = std::make_shared<game::tutorials::TutorialArrowText>("");
    // As the tutorial manager does: the text first, then the direction that places the box.
    box->setText(text);
    box->setDirection(options.direction);
    arrow->setDirection(options.direction);
    // Dividing by 2.0 keeps the half of an odd size: 1024 gives 512 and 1025 gives 512.5.
    const double centreX = options.stageWidth / 2.0;
    const double centreY = options.stageHeight / 2.0;
    // Both stand on the same point. The arrow is added last, so it lies over the box.
    for (const auto& object : std::vector<std::shared_ptr<rt::Sprite>>{box, arrow}) {
        object->setX(centreX);
        object->setY(centreY);
        stage->addChild(object);
    }

    // An arrow without this child prints 0, the same as one whose mark is not turned.
    const auto exclamation = arrow->display()->getChildByName("exclamation");
    out << "arrow " << options.direction << " rotation " << onboardingProbeNumber(arrow->rotation())
        << " exclamation " << onboardingProbeNumber(exclamation ? exclamation->rotation() : 0) << '\n';
    const std::string tail = box->visibleTail();
    // The position comes from the box's inner display, not from the stage centre set on the box
    // above.
    out << "box " << options.direction << " x " << onboardingProbeNumber(box->display()->x()) << " y "
        << onboardingProbeNumber(box->display()->y()) << " w " << onboardingProbeNumber(box->boxWidth())
        << " h " << onboardingProbeNumber(box->boxHeight()) << " tail " << (tail.empty() ? "none" : tail)
        << '\n';
    // The two lines are already out here, so a picture that cannot be written still leaves them in
    // the output and then ends in exit code 1.
    if (!options.screenshot.empty() && !stage->writeCompositePng(options.screenshot))
        throw std::runtime_error("cannot write " + options.screenshot);
    stage->removeChildren();
    game::Globals::nativeStage = nullptr;
    return 0;
}

} // namespace

// Catches whatever parsing or the run throws and prints it as one line on the error stream.
int runOnboarding(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        return runOnboardingProbe(parseOnboardingProbeOptions(arguments), out, err);
    } catch (const std::exception& error) {
        // A throw skips the clean-up at the end of runOnboardingProbe, so the global stage pointer
        // is cleared here as well.
        game::Globals::nativeStage = nullptr;
        err << "hud_probe: " << error.what() << '\n';
        return 1;
    }
}

} // namespace hudprobe
