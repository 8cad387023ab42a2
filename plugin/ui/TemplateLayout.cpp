#include "plugin/ui/TemplateLayout.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace lanvex::ui {
namespace {

using Role = LayoutItem::Role;

constexpr int kNoLimit = std::numeric_limits<int>::max();
constexpr int kNoEdge = std::numeric_limits<int>::min();

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool Holds(const LayoutItem& frame, const LayoutItem& item) {
    return frame.role == Role::Frame && frame.rect.contains(item.rect.center());
}

// What bounds an item across: its frame's interior (or the page), and the
// controls of its row on either side as they stand.
struct Room {
    int lo;
    int hi;
    int rightBlock = kNoLimit;  // left edge of the nearest control to the right
    int leftEdge = kNoEdge;     // right edge (exclusive) of the controls to the left
    int leftText = kNoEdge;     // end of the text of a caption to the left
};

}  // namespace

int HoldingFrame(const std::vector<LayoutItem>& items, std::size_t index) {
    int best = -1;
    long long bestArea = std::numeric_limits<long long>::max();
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (j == index || !Holds(items[j], items[index])) {
            continue;
        }
        const long long area =
            static_cast<long long>(items[j].rect.width()) * items[j].rect.height();
        if (area < bestArea) {
            best = static_cast<int>(j);
            bestArea = area;
        }
    }
    return best;
}

std::vector<QRect> FitControls(const std::vector<LayoutItem>& items, const QRect& page,
                               const LayoutSpacing& spacing) {
    std::vector<QRect> out;
    out.reserve(items.size());
    for (const LayoutItem& item : items) {
        out.push_back(item.rect);
    }
    // Where the text of each caption placed so far ends.
    std::vector<int> textEnd(items.size(), kNoEdge);

    // From left to right, so that a control that moves left only ever meets
    // controls that have their final place.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].role == Role::Caption || items[i].role == Role::Edit) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&items](std::size_t a, std::size_t b) {
        return items[a].rect.left() < items[b].rect.left();
    });

    for (std::size_t i : order) {
        const QRect r = out[i];
        Room room{page.left(), page.right() + 1};
        const int frame = HoldingFrame(items, i);
        if (frame >= 0) {
            room.lo = items[frame].interior.left() + spacing.inset;
            room.hi = items[frame].interior.right() + 1 - spacing.inset;
        }
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (j == i || Holds(items[j], items[i]) || !SameRow(out[j], r)) {
                continue;
            }
            if (out[j].left() > r.left()) {
                room.rightBlock = std::min(room.rightBlock, out[j].left());
            } else if (out[j].left() < r.left()) {
                room.leftEdge = std::max(room.leftEdge, out[j].right() + 1);
                room.leftText = std::max(room.leftText, textEnd[j]);
            }
        }
        const int hard = std::min(room.hi, room.rightBlock);
        const int want = items[i].want;

        if (items[i].role == Role::Edit) {
            const int right = std::max(r.right() + 1, std::min(hard, r.left() + want));
            out[i].setRight(right - 1);
            continue;
        }

        // A caption: where it stands, growing to the right, with the full gap
        // after its text and then with the least; only then moved left as far
        // as it needs, so that a column of captions stays aligned wherever
        // it can.
        bool placed = false;
        int left = r.left();
        int limit = hard;
        for (const bool move : {false, true}) {
            for (const int gap : {spacing.gap, spacing.minGap}) {
                limit = room.rightBlock == kNoLimit ? room.hi
                                                    : std::min(room.hi, room.rightBlock - gap);
                const int leftmost =
                    std::max({room.lo, room.leftEdge,
                              room.leftText == kNoEdge ? kNoEdge : room.leftText + gap});
                left = std::max(r.left(), leftmost);
                if (move && left + want > limit) {
                    left = std::max(leftmost, limit - want);
                }
                if (left + want <= limit) {
                    placed = true;
                    break;
                }
            }
            if (placed) {
                break;
            }
        }
        int right = limit;  // shortened: the text ends short of its neighbour
        if (placed) {
            right = std::max(left + want, std::min(r.right() + 1, hard));
        }
        out[i] = QRect(left, r.top(), std::max(0, right - left), r.height());
        textEnd[i] = std::min(left + want, right);
    }
    return out;
}

}  // namespace lanvex::ui
