#pragma once

#include "rt/Forward.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
} // namespace pugi

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Function;
class MovieClip;
} // namespace rt

namespace gpu2d::display {
class DisplayObject;
class DisplayObjectContainer;
} // namespace gpu2d::display

namespace engine {

class AuditContinuationVO;

// What Utils::displayObjectToBitmap captures and how.
struct CaptureOptions {
    std::optional<rt::ColorTransform> colorTransform;
    // In the parent's space; the object's bounds there by default.
    std::optional<rt::Rectangle> region;
    bool smoothing = false;
    // The box the capture must fit (the region's size by default).
    std::optional<double> destWidth;
    std::optional<double> destHeight;
};

// Utils::textToBitmap: the game font's size and colour, then the capture's options.
struct TextCaptureOptions : CaptureOptions {
    double size = 18;
    uint32_t color = 0;
};

// Static helpers used everywhere: options objects and definition values,
// copying, text and numbers, lists and value tests, cache-busting tags and the
// developers' object audit. Untyped arguments are rt::Value and follow the
// language's rules (truth test, loose equality, number/text conversions).
//
// The operations over display trees live in their own source files.
class Utils {
public:
    Utils() = delete;

    // ---- constants ---------------------------------------------------------------
    // Callers pass it to createAbbreviatedTextValueForString.
    static constexpr int32_t kAbbreviationThreshold = 10000;
    static constexpr std::string_view kEmptyString = "";

    // Codes of opCompare.
    static constexpr uint32_t kComparisonNone = 0;
    static constexpr uint32_t kComparisonGreaterThan = 1;
    static constexpr uint32_t kComparisonEqualTo = 2;
    static constexpr uint32_t kComparisonLessThan = 3;
    static constexpr uint32_t kComparisonGreaterThanEqual = 4;
    static constexpr uint32_t kComparisonLessThanEqual = 5;

    static constexpr uint32_t COPY_DICTIONARY_FLAG_WEAK_KEYS = 1;
    static constexpr uint32_t kLogicalArrayOpAdd = 0;
    static constexpr uint32_t kLogicalArrayOpOr = 1;
    static constexpr bool kFixedLen = true;

    // ---- options objects and definition values -----------------------------------
    // The options-object convention: `field` of `obj`, or `defaultVal` when
    // `obj` is falsy or lacks it (a property holding null is returned as null).
    // With the option "recursive" the search descends up to six levels into
    // nested objects and arrays ("ignoreZero", "ignoreFields" refine it).
    static rt::Value getObjectVal(const rt::Value& obj, std::string_view field,
                                  const rt::Value& defaultVal = rt::Value(""),
                                  const rt::Value& options = rt::Value::null(), int32_t recurseLevel = 0);

    // The URL-unescaped text of the first child element named `field` (the
    // node itself for an empty field), or `defaultVal`. A non-empty default
    // also replaces an empty text.
    static rt::Value parseXmlNode(const pugi::xml_node& node, std::string_view field,
                                  const rt::Value& defaultVal = rt::Value(""));
    // The same over an object's own property (property "0" for an empty field).
    static rt::Value parseNode(const rt::Value& node, std::string_view field,
                               const rt::Value& defaultVal = rt::Value(""));

    // `defaultStr` for empty text or text that still holds markup ("<").
    static std::string parseXmlString(std::string_view str, std::string_view defaultStr = "");
    static std::string parseString(std::string_view str, std::string_view defaultStr = "");
    // A file name under `subPath` (unless it starts with "/", which is dropped)
    // with the "extension" option (".swf") added when it has no dot.
    static std::string parseXmlFilename(std::string_view str, std::string_view subPath = "",
                                        const rt::Value& options = rt::Value::null());
    static std::string parseFilename(std::string_view str, std::string_view subPath = "",
                                     const rt::Value& options = rt::Value::null());
    // Exactly "true" or "false"; anything else gives the default.
    static bool parseXmlBoolean(const pugi::xml_node& node, std::string_view field, bool defaultVal = false);
    static bool parseBoolean(std::string_view str, bool defaultVal = false);
    // Percentages: 50 gives 0.5. The XML form leaves values strictly between
    // -1 and 1 as they are, the other form those strictly between 0 and 1.
    static double parseXmlPercent(const pugi::xml_node& node, std::string_view field, double defaultVal = 0);
    static double parsePercent(std::string_view str, double defaultVal = 0);
    // Empty text gives the default; anything else converts (null gives 0, junk NaN).
    static double parseXmlVal(const rt::Value& str, double defaultVal = 0);
    static double parseNumericVal(const rt::Value& str, double defaultVal = 0);
    // Options "alwaysConvert" and "isMultiplier".
    static double percentCovert(double val, const rt::Value& options = rt::Value::null());
    // Colours as 0xRRGGBB ints.
    static int32_t parseXmlColor(const pugi::xml_node& node, std::string_view field, int32_t defaultVal = -1);
    static int32_t parseColor(const rt::Value& node, std::string_view field, int32_t defaultVal = -1);
    // The lower-cased text when `nameArray` holds it (entries in lower case), else the default.
    static std::string parseXmlStringConstant(const pugi::xml_node& node, std::string_view field,
                                              const std::vector<std::string>& nameArray,
                                              std::string_view defaultVal);
    static std::string parseStringConstant(const rt::Value& node, std::string_view field,
                                           const std::vector<std::string>& nameArray,
                                           std::string_view defaultVal);
    // The index of the lower-cased text in `nameArray`, else the default.
    static int32_t parseXmlConstant(const pugi::xml_node& node, std::string_view field,
                                    const std::vector<std::string>& nameArray, int32_t defaultVal = -1);
    static int32_t parseConstant(const rt::Value& node, std::string_view field,
                                 const std::vector<std::string>& nameArray, int32_t defaultVal = -1);

    // "<name>text</name>" parsed; the text is inserted unescaped, so malformed
    // markup throws the parser's rt::TypeError.
    static std::shared_ptr<rt::XML> createXmlNode(std::string_view nodeName, std::string_view nodeText = "");
    static std::shared_ptr<rt::XML> createXmlNodeNumeric(std::string_view nodeName, double nodeVal);
    // Appends a child unless the value equals the "defaultVal" option ("" / 0);
    // numbers are rounded to the "precision" option (4) decimals.
    static void appendXmlNode(pugi::xml_node& xml, std::string_view nodeName, std::string_view nodeStr,
                              const rt::Value& options = rt::Value::null());
    static void appendXmlNodeNumeric(pugi::xml_node& xml, std::string_view nodeName, double nodeVal,
                                     const rt::Value& options = rt::Value::null());
    // Children by element name; repeated names become arrays; values stay text.
    static rt::ObjectPtr xmlToObject(const pugi::xml_node& xml);
    // Simple content as text, anything else as xmlToObject. A null node throws rt::TypeError.
    static rt::Value xmlToValue(const pugi::xml_node& xml);

    // Whether to add `tag` (just read from `node`) to `tags`: records of the
    // player's A/B-test group replace earlier records of the same id. Writes
    // the record's "m_AbTestId" and "m_AbTestGroupId".
    static bool parseABTestData(const rt::Value& tags, const rt::ObjectPtr& tag,
                                const std::function<rt::Value(int32_t id)>& lookupFunc,
                                const rt::Value& node);

    // An array as it is, an empty array for null/undefined, else a one-element array.
    static rt::ArrayPtr coerceToArray(const rt::Value& node);

    // ---- object copying and class lookup ------------------------------------------
    // A deep copy driven by the class's declared fields and read-write
    // accessors. Scalars come back as they are; arrays and vectors are copied
    // element by element; a class that cannot be built gives undefined.
    static rt::Value clone(const rt::Value& obj);
    // Copies the declared fields, then the read-write accessors, of `source`
    // into the same-named properties that `destination` has. An error stops
    // the copy (it is logged); what was copied stays.
    static void copyObjectData(const rt::ObjectPtr& destination, const rt::ObjectPtr& source);
    // A new plain object with the enumerable dynamic properties, values shared.
    static rt::Value shallowCopy(const rt::Value& obj);
    // The class of that short name in the game's packages, or null.
    static const rt::ClassInfo* getClassByName(std::string_view className);
    // Element by element with strict equality; two nulls are equal.
    static bool arraysAreEqual(const rt::ArrayPtr& arr1, const rt::ArrayPtr& arr2);

    // ---- strings, numbers and formatting -----------------------------------------
    // Each "%" takes the next argument: numbers rounded to two decimals, other
    // values as text, "undefined" when the arguments run out.
    template <typename... Args> static std::string sprintf(std::string_view str, const Args&... args) {
        return sprintfValues(str, {rt::Value(args)...});
    }
    static std::string sprintfValues(std::string_view str, const std::vector<rt::Value>& arguments);
    // 1234567 gives "1,234,567" (for non-negative whole numbers).
    static std::string numberWithCommas(double num);
    // Three significant digits with "k" or "M" from `threshold` on: "12345" gives "12.3k".
    static std::string createAbbreviatedTextValueForString(std::string_view value, int32_t threshold);
    static std::string doubleDigitFormat(int32_t value);
    // The language's toLowerCase / toUpperCase (Latin, Greek and Cyrillic letters).
    static std::string toLowerCase(std::string_view str);
    static std::string toUpperCase(std::string_view str);
    static std::string capitalizeString(std::string_view str);
    static std::string trimString(std::string_view str);
    static bool stringsMatch(std::string_view str1, std::string_view str2);
    // Lower case without spaces.
    static std::string santizeFilename(std::string_view filename);
    // Lower-case hexadecimal, at least two digits below 16 ("05"), "0" for 0.
    static std::string aToHex(uint32_t value);
    static int32_t numBytesToEncode(uint32_t x);
    // The size scaled down (never up) to fit the box, aspect kept.
    static rt::Point clampDimensions(double width, double height, double maxWidth, double maxHeight);
    // A new identifier of 8-4-4-4-12 upper-case hexadecimal digits.
    static std::string createUid();
    // Dot-separated numbers packed a byte each: "1.5.12" gives 0x01050C.
    static uint32_t getApplicationVersion();
    static uint32_t parseApplicationVersion(std::string_view versionText);
    // The installed application's version number (setting "appVersion").
    static std::string getApplicationVersionString();
    static bool isAbsoluteUrl(std::string_view urlStr);
    // Outside the game's own server and content-delivery hosts.
    static bool isExternalURL(std::string_view url);
    // Scheme and host of a URL, without port or path.
    static std::string getSiteFromURL(std::string_view urlStr);
    static std::string addPath(std::string_view filename, std::string_view path);
    static std::string stripPath(std::string_view filename);
    // Debugging entry points with no effect here.
    static void hexDump(std::string_view source);
    static rt::Value address(const rt::Value& ptr);

    // ---- lists, dictionaries and value tests --------------------------------------
    static bool isArrayOrVector(const rt::Value& val);
    static bool isArray(const rt::Value& val);
    static bool isNumeric(const rt::Value& val);
    static bool isPrimitiveScalar(const rt::Value& val);
    static bool isEmptyObject(const rt::Value& object);
    // The qualified class name after its "::".
    static std::string getClassName(const rt::Value& o);
    static rt::ArrayPtr objectToArray(const rt::Value& object);
    static rt::ObjectPtr cloneObject(const rt::Value& source);
    static rt::DictionaryPtr copyDictionary(const rt::DictionaryPtr& dict, uint32_t flags = 0);
    static void clearDictionary(const rt::DictionaryPtr& dictionary);
    static bool hasElements(const rt::Value& object);
    static int32_t getNumElements(const rt::Value& object);
    static bool hasElements(const pugi::xml_node& object);
    static int32_t getNumElements(const pugi::xml_node& object);
    // The list helpers do nothing (or give null) for values that are not lists.
    static rt::ArrayPtr copyList(const rt::Value& list);
    static void clearList(const rt::Value& list);
    // Unseeded Fisher–Yates shuffle in place.
    static void randomizeList(const rt::Value& list);
    static void addUnique(const rt::Value& list, const rt::Value& elem);
    static void makeListUnique(const rt::Value& list);
    static int32_t countFilter(const rt::Value& v,
                               const std::function<rt::Value(const rt::Value&)>& filterTest);
    // Binary search over records sorted ascending by `property`; -1 when absent.
    static int32_t bsearch(const rt::Value& list, std::string_view property, const rt::Value& value);
    // Loose equality of the scalar declared fields of two records.
    static bool primitivesAreEqual(const rt::Value& x, const rt::Value& y);
    static bool opCompare(const rt::Value& valueOne, uint32_t compare, const rt::Value& valueTwo);
    static bool doesFlagContainValue(uint32_t flag, uint32_t value);
    // A function that calls `func` with the held arguments followed by its own.
    static std::shared_ptr<rt::Function> curry(std::shared_ptr<rt::Function> func,
                                               std::vector<rt::Value> arguments);

    // Shortcuts that work on either dispatcher family. Listeners are
    // delegates, which already hold their objects weakly.
    template <typename Dispatcher, typename Listener>
    static void addEventListener(Dispatcher& thing, std::string_view eventType, Listener functor,
                                 bool useWeakReferences = true) {
        if constexpr (requires { thing.addEventListener(eventType, functor, false, 0); })
            thing.addEventListener(eventType, std::move(functor), false, 0);
        else
            thing.addEventListener(eventType, std::move(functor));
    }
    template <typename Dispatcher, typename Listener>
    static void removeEventListener(Dispatcher& thing, std::string_view eventType, const Listener& functor) {
        thing.removeEventListener(eventType, functor);
    }
    // Turns a failed load's error event into a thrown rt::Error("Error!").
    [[noreturn]] static void throwErrorEvent(const rt::Object& e);
    // A diagnostic listener: logs the event's type.
    static void getStackTraceEventHandler(const rt::Value& e);

    // The id of the player whose saved state holds the record (-1 when unknown).
    template <typename T> static double getOwnerPlayerIdForDDLObject(const std::shared_ptr<T>& ddlObject) {
        return ownerPlayerIdFromRootName(rt::Value(T::getRootName(ddlObject)));
    }
    // The topmost record of a player's state is named with the player's id.
    static double ownerPlayerIdFromRootName(const rt::Value& rootName);
    // Always true; kept for callers that use it as a condition.
    static bool fixCompilerBug();

    // ---- cache-busting tags ("tmp=N" query parameters) ----------------------------
    static std::string addFilenameHash(std::string_view filename);
    // The same tag for the whole run.
    static std::string addWorldBuilderHash(std::string_view filename);
    static bool hasFilenameHash(std::string_view filename);
    static std::string removeFilenameHash(std::string_view inputFilename);

    // ---- object audit and size estimates (developer tools) -------------------------
    using WriteLine = std::function<void(const std::string& line)>;

    static std::shared_ptr<AuditContinuationVO>
    traceObjectBegin(const rt::Value& obj, WriteLine writeLine,
                     const std::shared_ptr<AuditContinuationVO>& parentContinuationVO = nullptr,
                     rt::DictionaryPtr objectCache = nullptr, std::string indent = "| ");
    // One bounded step; true when the whole audit is complete.
    static bool traceObjectContinue(const std::shared_ptr<AuditContinuationVO>& auditContinuationVO);
    // Runs the audit to the end; without `writeLine` the report goes to the log as one text.
    static void traceObjectRecursive(const rt::Value& obj, WriteLine writeLine = nullptr);
    // Sets obj.outputString to "" and returns a function that appends each line and "\n" to it.
    static WriteLine curryWriteLineString(const rt::ObjectPtr& obj);
    // [name, value] pairs: declared fields, then enumerable keys.
    static rt::ArrayPtr describeObject(const rt::Value& obj);
    static void traceObject(const rt::Value& obj, std::string_view indentStr = "");
    // An estimate in bytes of everything reachable, each object counted once.
    static int32_t getSize(const rt::Value& obj, rt::DictionaryPtr objectCache = nullptr,
                           const rt::Value& options = rt::Value::null());
    static int32_t getSizeInternal(const rt::DictionaryPtr& dict, const rt::Value& obj,
                                   const rt::Value& options = rt::Value::null());
    // Stepwise: each getSizeAsyncContinue sizes one declared field; the final
    // call returns the (non-zero) total, the others 0.
    static rt::ObjectPtr getSizeAsyncBegin(const rt::Value& obj, rt::DictionaryPtr objectCache = nullptr);
    static int32_t getSizeAsyncContinue(const rt::ObjectPtr& continuationObject);
    // The estimated memory size of one value alone, without what it refers to.
    static int32_t sizeOfValue(const rt::Value& value);

    // ---- file dumps -------------------------------------------------------------------
    // FileUtils::dumpFile.
    static void dumpFile(const rt::Value& data, std::string_view prefix,
                         std::function<void(bool isSaved)> callback = nullptr);

    // ---- display trees: search, visibility, removal and dumps (UtilsDisplay.cpp) ------
    // Operations that serve both trees have one overload per tree. Objects are
    // observed through raw pointers; null is allowed where the rules say what
    // it gives.
    using NativeObject = rt::DisplayObject;
    using NativeContainer = rt::DisplayObjectContainer;
    using GpuObject = gpu2d::display::DisplayObject;
    using GpuContainer = gpu2d::display::DisplayObjectContainer;

    // Depth first: each child, then its subtree, before the next sibling.
    static std::shared_ptr<NativeObject> getChildByName(const NativeContainer* container,
                                                        std::string_view childName);
    static std::shared_ptr<GpuObject> getChildByName(const GpuContainer* container,
                                                     std::string_view childName);
    static int32_t childCountByName(const NativeContainer* container, std::string_view childName);
    static int32_t childCountByName(const GpuContainer* container, std::string_view childName);
    // The target itself when its name matches; "" finds nothing.
    static std::shared_ptr<GpuObject> getChildClipByName(GpuObject* target, std::string_view childName,
                                                         bool recursive = true);
    static bool hasChildClip(const GpuObject* target, const GpuObject* childToSearchFor,
                             bool recursive = true);
    // The first descendant of class T, depth first.
    template <typename T> static std::shared_ptr<T> getChildByType(const NativeContainer* container) {
        return std::static_pointer_cast<T>(getChildByType(
            container, [](const NativeObject& child) { return dynamic_cast<const T*>(&child); }));
    }
    using NativeClassTest = std::function<bool(const NativeObject&)>;
    static std::shared_ptr<NativeObject> getChildByType(const NativeContainer* container,
                                                        const NativeClassTest& isOfClass);
    static bool hasParent(const NativeObject* target, const NativeObject* parent, bool recursive = true);
    static bool hasParent(const GpuObject* target, const GpuObject* parent, bool recursive = true);
    // The target or its nearest ancestor of class T.
    template <typename T> static T* getParentByType(GpuObject* target) {
        for (GpuObject* node = target; node; node = parentOf(node)) {
            if (auto* found = dynamic_cast<T*>(node))
                return found;
        }
        return nullptr;
    }
    // The target itself counts.
    template <typename T, typename Object> static bool hasParentType(Object* target) {
        if (!target)
            return false;
        return dynamic_cast<const T*>(target) || hasParentType<T>(parentOf(target));
    }
    // The target itself does not count.
    template <typename T, typename Object> static bool parentIsClass(Object* target) {
        return target && hasParentType<T>(parentOf(target));
    }
    static bool equalsOrContains(const GpuObject* object1, const GpuObject* object2);
    // Bounds in the GPU stage's space, edges included; false without parents.
    static bool isWithinBoundsOf(const GpuObject* contents, const GpuObject* container);
    static rt::Point stagePos(const GpuObject& object);

    static void showChildAndParents(GpuObject* container);
    static void hideChildren(GpuContainer* container);
    // Hides every child, then shows the exceptions that lie within the container.
    static void hideAllChildrenExcept(GpuContainer& container, const std::vector<GpuObject*>& exceptions);
    static void moveChildren(NativeContainer& container, double x = 0, double y = 0);
    static void moveChildren(GpuContainer& container, double x = 0, double y = 0);
    // Moves the children so that their top-left (or centre) sits on the origin.
    static void resetRegPoint(NativeObject* object, bool center = false);
    static void resetRegPoint(GpuObject* object, bool center = false);
    // Scales the clip uniformly to fit the box (growing too); options "reset",
    // "center" and "stop".
    static NativeObject* uniformScale(double width, double height, const rt::Value& options,
                                      NativeObject* clip);
    static GpuObject* uniformScale(double width, double height, const rt::Value& options, GpuObject* clip);

    static void safeRemovaleOfDisplayObject(NativeObject* child);
    static void safeRemovaleOfDisplayObject(GpuObject* child);
    static bool removeChild(NativeContainer* container, NativeObject* child);
    static bool removeChild(GpuContainer* container, GpuObject* child);
    static constexpr int32_t kDefaultMaxRemovals = 10000;
    // Last to first, nothing disposed; throws once more than `maximumRemovals`
    // were removed (0: no limit).
    static void removeChildren(NativeContainer* container, int32_t maximumRemovals = kDefaultMaxRemovals);
    static void removeChildren(GpuContainer* container, int32_t maximumRemovals = kDefaultMaxRemovals);
    // Splices the element's first occurrence out of an Array or vector; never throws.
    static void removeElement(const rt::Value& list, const rt::Value& element);

    // Parameters: "writeLine" (a function of one line; default the log) and the
    // Boolean switches of traceChildrenCommon.
    static void traceChildrenGpu2D(GpuObject* object, const std::string& indent = "",
                                   const rt::Value& parameters = rt::Value::null());
    static void traceChildrenNative(NativeObject* object, const std::string& indent = "",
                                    const rt::Value& parameters = rt::Value::null());
    static std::string traceChildrenCommon(NativeObject& object, const std::string& indent,
                                           const rt::Value& parameters = rt::Value::null());
    static std::string traceChildrenCommon(GpuObject& object, const std::string& indent,
                                           const rt::Value& parameters = rt::Value::null());

    static NativeObject* parentOf(const NativeObject* object);
    static GpuObject* parentOf(const GpuObject* object);

    // ---- bounds and bitmap capture of native objects (UtilsCapture.cpp) ------------------
    static constexpr int32_t kBoundsScratchSize = 2048;
    // Its visible pixels, in its parent's space (art beyond 2048 pixels is not counted).
    static rt::Rectangle getVisibleBounds(NativeObject& displayObject);
    // Its bounds in its parent's space, widened by its filters.
    static rt::Rectangle getFilteredBounds(NativeObject& displayObject);
    static bool hasPotentiallySizeAlteringFilters(const NativeObject& displayObject);
    // Null when the region is empty or the capture fails (logged).
    using CaptureOptions = engine::CaptureOptions;
    using TextCaptureOptions = engine::TextCaptureOptions;
    static std::shared_ptr<rt::Bitmap> displayObjectToBitmap(NativeObject& displayObject,
                                                             const CaptureOptions& options = {});
    static std::shared_ptr<rt::Bitmap> textToBitmap(std::string_view text,
                                                    const TextCaptureOptions& options = {});
    // Base64 text of the bitmap's PNG, and of its JPEG at quality 70.
    static std::string bitmapToPng(const rt::BitmapData& bitmapData);
    static std::string bitmapToJpeg(const rt::BitmapData& bitmapData);
    // Channel value 128 is neutral; option "colorMultiplier" (1) scales all three.
    static rt::ColorTransform getColorTransform(double color, const rt::Value& options = rt::Value::null());
    static int32_t rgbToColor(double r, double g, double b);
    // Reloads the bytes the clip was loaded from, as data only, and calls
    // onComplete with the new content and the further arguments later; a
    // clip without bytes calls it at once with null.
    using DuplicateComplete = std::function<void(const std::shared_ptr<NativeObject>& content,
                                                 const std::vector<rt::Value>& onCompleteParams)>;
    static void duplicateMovieClip(const NativeObject& clip, DuplicateComplete onComplete,
                                   std::vector<rt::Value> onCompleteParams = {});

    // ---- timelines (UtilsTimeline.cpp) -------------------------------------------------
    // Native clips count frames from 1; frames are passed on unchanged.
    static void play(NativeObject* o);
    static void play(GpuObject* o);
    static void stop(NativeObject* o);
    static void stop(GpuObject* o);
    static void hideComplete(NativeObject& displayObject);
    static void hideComplete(GpuObject& displayObject);
    static void stopNative(NativeObject* displayObject);
    static void playAll(NativeObject* content, int32_t frame = -1);
    static void stopAll(NativeObject* content, int32_t frame = -1);
    // A number within the clip's frames, on clips of 2 frames or more; errors are swallowed.
    static void gotoAndPlay(NativeObject* inClip, const rt::Value& frame, bool recursive = true);
    // Frames wrap into range: frame 5 of 3 frames is frame 2.
    static void gotoAndStop(NativeObject* inClip, const rt::Value& frame, bool recursive = true);
    // The largest among the clip and its descendant clips; at least 1.
    static int32_t currentFrame(const NativeObject* clip, bool recursive = true);
    static int32_t totalFrames(const NativeObject* inClip, bool recursive = true);
    static bool clipHasLabel(const rt::MovieClip& clip, std::string_view label);
    static double clipLengthInSeconds(const rt::MovieClip& clip);

private:
    // Enumerable keys with their values: dynamic members, array and vector
    // indices, dictionary keys.
    static std::vector<std::pair<rt::Value, rt::Value>> enumerableEntries(const rt::Value& object);
    // The declared variables (not accessors) of an object's class.
    static std::vector<std::string> declaredVariableNames(const rt::Value& object);
    // Length of an array or vector, or -1.
    static int64_t listLength(const rt::Value& list);
    static rt::Value listElement(const rt::Value& list, uint32_t index);
    // The indices that hold an element, ascending: an array's holes are left
    // out, so a reply's huge sparse array costs only its elements.
    static std::vector<uint32_t> listIndices(const rt::Value& list);

    static rt::Value copyObjectProperty(const rt::Value& property);
    static rt::Value copyListElements(const rt::Value& list, bool isDeep);
    static rt::ObjectPtr newSibling(const rt::ObjectPtr& sourceObj);

    static bool traceObjectContinueInternal(AuditContinuationVO& auditContinuationVO);
    static bool inAuditContinuationChain(const AuditContinuationVO* auditContinuationVO,
                                         const rt::Value& obj);

    static std::string s_WorldBuilderHashStr;
};

} // namespace engine
