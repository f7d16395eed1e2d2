// The status line: key hints for the focused view's help context. Each
// hint set covers a range of help contexts; each hint has a text with "~"
// markup, a key and a command. A hint's key becomes its command before the
// focused view sees it (while the command is enabled); a hint with key 0
// only shows; a hint with an empty text is an invisible key binding; a click
// on a shown hint issues its command.
#pragma once

#include "ui/view.h"

#include <string>
#include <vector>

namespace luma::ui {

struct StatusItem {
    std::string text;
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};

struct StatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    void setDefs(std::vector<StatusDef> defs) { defs_ = std::move(defs); }
    const std::vector<StatusDef>& defs() const { return defs_; }
    // Chooses the hint set for a help context (called before every paint).
    void update(std::uint16_t helpCtx);
    std::uint16_t helpCtx() const { return helpCtx_; }
    // The hints now in force (empty when no set covers the help context).
    const std::vector<StatusItem>& items() const;

    // Turns a key event into the command of a matching hint. True if it did.
    bool translate(Event& ev) const;
    // Screen columns [start, end) of the shown hint i; {-1,-1} when hidden.
    std::pair<int, int> itemSpan(std::size_t i) const;

    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;

  private:
    std::vector<StatusDef> defs_;
    std::uint16_t helpCtx_ = 0;
};

} // namespace luma::ui
