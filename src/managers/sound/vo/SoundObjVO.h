#pragma once

#include "rt/lang/ClassRegistry.h"

#include <limits>
#include <memory>

namespace rt {
class Sound;
class SoundChannel;
class VectorObject;
} // namespace rt

namespace managers::vo {

class SoundTagVO;

// A sound definition with what the sound manager loaded for it.
class SoundObjVO : public rt::Object {
    RT_DECLARE_CLASS(SoundObjVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SoundObjVO";

    std::shared_ptr<SoundTagVO> m_SoundTagVO;
    // The Sound of the first file; null until the files are asked for.
    std::shared_ptr<rt::Sound> sound;
    // Vector.<Sound>: one per file, in file order; null until the files are asked for.
    std::shared_ptr<rt::VectorObject> sounds;
    // Gives up its sounds after playing.
    bool destroyOnComplete = false;
    std::shared_ptr<rt::SoundChannel> latestChannel;
    // ms; not a number until first played.
    double lastPlayedTime = std::numeric_limits<double>::quiet_NaN();
};

} // namespace managers::vo
