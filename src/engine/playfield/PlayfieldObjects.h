#pragma once

#include "engine/defs/loot/Loot.h"
#include "engine/nav/Nav.h"
#include "engine/objects/GameObj.h"

#include "rt/geom/Point.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small kinds of playfield object: loot pickups, the level editor's
// rectangles and path nodes, the path registry and the path finder's cache.
namespace engine {

namespace vo {
class PathGameDataVO;
class RectGameDataVO;
} // namespace vo

// A rectangle of whole cells that a level designer marks for one purpose
// (its game data's action). The position is the high corner; unrotated the
// rectangle reaches width - 1 and height - 1 towards lower columns and rows,
// its edges half a cell beyond those cell centres.
class Rect : public GameObj {
public:
    Rect();

    // The game data as a rectangle record; a fresh one when it holds another kind.
    std::shared_ptr<vo::RectGameDataVO> rectGameData();
    const std::string& type() const;
    double rectWidth() const;
    double rectHeight() const;
    double area() const { return rectWidth() * rectHeight(); }
    IsoVec getCenterPoint() const;
    // A point within 0.45 of the high edges and width - 0.45 below them.
    IsoVec getRandomPointInside() const;
    // Options "margin", "x1Ofs", "x2Ofs", "y1Ofs", "y2Ofs" (all 0); both edges count as inside.
    bool isPointInside(const IsoVec& p, const rt::Value& options = rt::Value()) const;
    // The four corners, e beyond the corner cells' centres, high corner first.
    std::vector<IsoVec> asIsoPoints(double expand) const;
    // The same corners in stage coordinates.
    std::vector<rt::Point> asPoints(double expand) const;
    // Where the line from the diamond's centre to pt leaves it, or none.
    std::optional<rt::Point> screenRectPointIntersection(const rt::Point& pt, double expand) const;
    double screenWidth() const;
    double screenHeight() const;
    // Every cell of the rectangle, turned by its rotation; option "flattenZ".
    std::vector<IsoVec> getPosGrid(const rt::Value& options) const override;
    // The cells getPosGrid gives, counted without building them.
    int64_t posGridCells() const;
    // A tint rectangle keeps the colour for the creatures in it; it is not tinted itself.
    void setTint(double red, double green, double blue, const rt::Value& options) override;
    void igRender(double) override {}
    rt::ObjectPtr getGameDataFormatArray() const override;
    // (Re)draws the outline in the colour of the action.
    void draw();
    const std::shared_ptr<gpu2d::display::Sprite>& linesClip() const { return m_LinesClip; }

private:
    const vo::RectGameDataVO* data() const;
    void drawLines(uint32_t color, double size, double scale, int32_t padding);

    std::shared_ptr<gpu2d::display::Sprite> m_LinesClip;
};

class Path;

// One node of a designer's route: its path id and index live in its game data.
class PathNode : public GameObj {
public:
    PathNode();
    ~PathNode() override;

    std::shared_ptr<vo::PathGameDataVO> pathGameData() const;
    int32_t pathID() const;
    // Leaves the old path and joins the new one as its last node.
    void setPathID(int32_t value);
    int32_t nodeIndex() const;
    // Takes the index, shifting the path's nodes at and above it up.
    void setNodeIndex(int32_t value);
    // Joins the path of the current id (once per change of id or index).
    void validatePathData();
    void igRender(double) override { validatePathData(); }
    void onAddToPlayfield() override;
    void onRemoveFromPlayfield() override;
    rt::ObjectPtr getGameDataFormatArray() const override;
    const std::shared_ptr<Path>& path() const { return m_Path; }

private:
    friend class Path;
    // Remembers a path whose list holds the node, so its destructor can leave it.
    void joined(const std::shared_ptr<Path>& path);

    std::shared_ptr<Path> m_Path;
    std::vector<std::weak_ptr<Path>> m_Joined;
    bool m_IndicesAssigned = false;
    int32_t m_OldPathID = -1;
    int32_t m_OldNodeIndex = -1;
};

// The nodes of one path id, in the order they joined (their indices are the
// nodes' own), and the registry of the level's paths.
class Path {
public:
    // The level's paths in creation order, and the last id handed out.
    struct Registry {
        int32_t editPathID = 0;
        std::vector<std::shared_ptr<Path>> paths;
        void reset() { *this = Registry(); }
    };
    static Registry& registry();

    // Registers the new path.
    static std::shared_ptr<Path> create(int32_t id);

    int32_t id = 0;
    // Non-owning: a node leaves the list when it is destroyed.
    std::vector<PathNode*> nodes;

    // The name of the node of index 0, or "".
    std::string name() const;
    int32_t lastNodeIndex() const;
    // The node of the greatest index, or null.
    PathNode* lastNode() const { return getNode(lastNodeIndex()); }
    PathNode* getNode(int32_t index) const;

    static std::string getDefaultPathName(int32_t id) { return "path ID " + std::to_string(id); }
    static std::vector<std::string> getAllNames();
    // A numeric key is an id (the path is created when missing), any other a name.
    static std::shared_ptr<Path> getTag(const rt::Value& key);
    // Forgets every path of the level.
    static void removeAllPaths();
    static int32_t removeCount() { return s_RemoveCount; }
    // Never null: an unknown id gets a new, empty path.
    static std::shared_ptr<Path> getPath(int32_t id);
    // The first path whose first listed node has that name.
    static std::shared_ptr<Path> getPathByName(std::string_view name);
    static void removeNode(PathNode& node);
    static void insertNode(PathNode& node);
    // One more than the greatest registered id (0 when none).
    static int32_t getNewEditPathID();

private:
    friend class PathNode;
    static void unregister(const Path* path);
    static inline int32_t s_RemoveCount = 0;
};

} // namespace engine
