#pragma once

#include "rt/display/MovieClip.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class TextField;
}

namespace art {

struct SymbolDef;
struct SymbolTable;

// An instance of a MovieClip symbol: a movie clip whose frames, labels and
// frame scripts come from the symbol's definition. Every item of the symbol
// is made once, at construction, and the timeline places that same object
// on each of its frames, so a declared child is one object for the
// instance's life. A text that keys set is rewritten in place when a frame
// that sets it is entered.
class SymbolInstance final : public rt::MovieClip {
public:
    // What one construction (with every nested symbol) may make: a library
    // from outside must not make unbounded trees.
    struct Budget {
        int depth = 0;
        size_t objects = 0;
        size_t placements = 0;
        // The overrun is logged once per construction.
        bool isOverrunLogged = false;
    };
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxObjects = 20000;
    static constexpr size_t kMaxPlacements = 2000000;

    static std::shared_ptr<SymbolInstance> create(std::shared_ptr<const SymbolTable> table,
                                                  std::shared_ptr<const SymbolDef> definition);
    static std::shared_ptr<SymbolInstance> create(std::shared_ptr<const SymbolTable> table,
                                                  std::shared_ptr<const SymbolDef> definition,
                                                  Budget& budget);
    SymbolInstance(std::shared_ptr<const SymbolTable> table, std::shared_ptr<const SymbolDef> definition);
    ~SymbolInstance() override;

    const SymbolDef& definition() const { return *m_Definition; }
    const std::string& symbolName() const;
    // A declared child (a named item) by name; null when the symbol has none.
    std::shared_ptr<rt::DisplayObject> child(std::string_view name) const;
    // A declared text child; null when there is none of that name.
    std::shared_ptr<rt::TextField> textField(std::string_view name) const;

    // The symbol's name ("GameUi_xfl_fla::" and more for the timeline-scoped ones).
    std::string qualifiedClassName() const override;

protected:
    void frameEntered() override;

private:
    void build(Budget& budget);
    std::shared_ptr<rt::DisplayObject> makeItem(size_t index, Budget& budget);

    std::shared_ptr<const SymbolTable> m_Table;
    std::shared_ptr<const SymbolDef> m_Definition;
    // One object per item of the definition, in item order.
    std::vector<std::shared_ptr<rt::DisplayObject>> m_Items;
    // Items whose keys set their text.
    std::vector<size_t> m_KeyedTexts;
};

// Whether the object is an instance of the named symbol: exact and
// case-sensitive, and no symbol counts as another.
bool isSymbol(const rt::DisplayObject* display, std::string_view name);

} // namespace art
