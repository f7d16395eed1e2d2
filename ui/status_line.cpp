/*
 * Shows the hints for the current help context and turns their keys and clicks into commands.
 * items() picks the hint set, and translation, layout, painting and clicks all use it, so update()
 * has to come first when the context changes. draw() and handleEvent() share itemSpan(), which
 * keeps clicks in line with what is painted.
 */
#include "ui/status_line.h"

#include "ui/application.h"
#include "ui/palette.h"

namespace luma::ui {

namespace {
// Without an application every command counts as enabled.
bool Enabled(std::uint16_t command) {
    Application* app = View::application();
    return !app || app->commandEnabled(command);
}
} // namespace

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {}

void StatusLine::update(std::uint16_t helpCtx) {
    helpCtx_ = helpCtx;
}

// The first set that covers the context wins, so a narrow range must stand before a wider one
// around it. The reference points into defs_ and does not outlast setDefs().
const std::vector<StatusItem>& StatusLine::items() const {
    static const std::vector<StatusItem> none;
    for (const StatusDef& d : defs_)
        if (helpCtx_ >= d.min && helpCtx_ <= d.max) return d.items;
    return none;
}

bool StatusLine::translate(Event& ev) const {
    if (ev.what != EV_KEY_DOWN) return false;
    for (const StatusItem& item : items()) {
        if (item.key != 0 && item.key == ev.keyCode && Enabled(item.command)) {
            ev = Event::commandEvent(item.command);
            return true;
        }
    }
    return false;
}

// Hints 5 and 3 columns wide get [0,7) and [7,12); hidden ones take no room.
std::pair<int, int> StatusLine::itemSpan(std::size_t i) const {
    const auto& list = items();
    int x = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k].text.empty()) continue;
        // Each shown hint is its text with one blank on either side.
        int end = x + MarkupWidth(list[k].text) + 2;
        if (k == i) return {x, end};
        x = end;
    }
    return {-1, -1};
}

void StatusLine::draw(Canvas& c) {
    c.fill(extent(), ' ', palette::STATUS_NORMAL);
    const auto& list = items();
    for (std::size_t k = 0; k < list.size(); ++k) {
        auto [start, end] = itemSpan(k);
        if (start < 0) continue;
        bool on = Enabled(list[k].command);
        c.markup(start + 1, 0, list[k].text, on ? palette::STATUS_NORMAL : palette::STATUS_DISABLED,
                 on ? palette::STATUS_HIGHLIGHT : palette::STATUS_DISABLED);
    }
}

void StatusLine::handleEvent(Event& ev) {
    View::handleEvent(ev);
    if (ev.what != EV_MOUSE_DOWN) return;
    int x = makeLocal(ev.mouse).x;
    const auto& list = items();
    for (std::size_t k = 0; k < list.size(); ++k) {
        auto [start, end] = itemSpan(k);
        if (x >= start && x < end) {
            if (Enabled(list[k].command)) putEvent(Event::commandEvent(list[k].command));
            break;
        }
    }
    // The press is used up even when it hit no hint or a disabled one.
    clearEvent(ev);
}

} // namespace luma::ui
