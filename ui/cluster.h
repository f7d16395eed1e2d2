// Clusters: check boxes and radio buttons. Items fill columns from top to
// bottom, as many rows to a column as the cluster is high; each column is as
// wide as its longest item. Up and Down move the cursor through the enabled
// items, wrapping around; Space and a click act on an item. Items can be
// disabled one by one: shown greyed, skipped by the cursor, deaf to clicks.
#pragma once

#include "ui/view.h"

#include <cstdint>
#include <string>
#include <vector>

namespace luma::ui {

class Cluster : public View {
  public:
    Cluster(const Rect& bounds, std::vector<std::string> items);

    int itemCount() const { return static_cast<int>(items_.size()); }
    const std::string& item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    // The item under the cursor.
    int cursorItem() const { return sel_; }
    void setCursorItem(int i);

    // Per-item enable bits (bit i for item i), all set at first: sets
    // (enable true) or clears the bits of mask.
    void setButtonState(std::uint32_t mask, bool enable);
    bool itemEnabled(int i) const;

    // Where item i stands inside the cluster, and the item at a local point (-1: none).
    Point itemPosition(int i) const;
    int itemAt(Point local) const;
    int columnWidth(int column) const;

    std::uint32_t value() const { return value_; }
    void setValue(std::uint32_t v) { value_ = v; }

    bool disabled() const override;
    void draw(Canvas& canvas) override;
    void handleEvent(Event& ev) override;

    std::size_t dataSize() const override { return sizeof(std::uint16_t); }
    void setData(const void* rec) override;
    void getData(void* rec) const override;

  protected:
    virtual bool marked(int i) const = 0;
    virtual void press(int i) = 0;        // Space or a click on item i
    virtual void movedTo(int /*i*/) {}    // the cursor went to item i
    virtual const char* icon() const = 0; // "[ ]" or "( )"
    virtual std::uint8_t markChar() const = 0;
    std::uint32_t value_ = 0;

  private:
    void moveCursor(int step);
    std::vector<std::string> items_;
    std::uint32_t enableMask_ = 0xFFFFFFFFu;
    int sel_ = 0;
};

// Item k is checked when bit k of the 16-bit value is set.
class CheckBoxes : public Cluster {
  public:
    using Cluster::Cluster;
    bool checked(int i) const { return marked(i); }

  protected:
    bool marked(int i) const override;
    void press(int i) override;
    const char* icon() const override { return "[ ]"; }
    std::uint8_t markChar() const override { return 'X'; }
};

// The value is the index of the selected item; a value beyond the items
// selects none and stays so until the user picks one. Moving selects.
class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;
    void setData(const void* rec) override;

  protected:
    bool marked(int i) const override;
    void press(int i) override;
    void movedTo(int i) override;
    const char* icon() const override { return "( )"; }
    std::uint8_t markChar() const override { return 0x07; } // bullet
};

} // namespace luma::ui
