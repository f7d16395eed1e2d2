// The desktop, on which windows and dialogs stand, and the menu bar, which
// here is an empty row.
#pragma once

#include "ui/group.h"

namespace luma::ui {

class Desktop : public Group {
  public:
    explicit Desktop(const Rect& bounds);
    void draw(Canvas& canvas) override;
};

class MenuBar : public View {
  public:
    explicit MenuBar(const Rect& bounds) : View(bounds) {}
    void draw(Canvas& canvas) override;
};

} // namespace luma::ui
