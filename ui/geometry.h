// Points and rectangles of the text screen, in cells. A rectangle holds the
// cells from (a.x, a.y) up to but not including (b.x, b.y).
#pragma once

#include <algorithm>

namespace luma::ui {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
    Point a;
    Point b;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point pa, Point pb) : a(pa), b(pb) {}

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    Rect moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
    Rect grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
    Rect intersect(const Rect& o) const {
        return {std::max(a.x, o.a.x), std::max(a.y, o.a.y), std::min(b.x, o.b.x),
                std::min(b.y, o.b.y)};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace luma::ui
