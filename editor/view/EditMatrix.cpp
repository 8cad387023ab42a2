/*
 * Converts between one byte per dot and packed rows of three bytes, leftmost dot in the highest
 * bit.
 */
#include "editor/view/EditMatrix.h"

namespace editor {

void PackMatrix(const EditMatrix& matrix, std::uint8_t* pattern) {
    for (int y = 0; y < 24; ++y) {
        for (int k = 0; k < 3; ++k) {
            unsigned byte = 0;
            for (int b = 0; b < 8; ++b) {
                // Dots must be 0 or 1, or they spill into neighbouring bits. Dot (10, 2) sets bit
                // 5 of byte 7.
                byte |= static_cast<unsigned>(matrix(8 * k + b, y)) << (7 - b);
            }
            pattern[3 * y + k] = static_cast<std::uint8_t>(byte);
        }
    }
}

void LoadPatternToMatrix(EditMatrix& matrix, const std::uint8_t* pattern) {
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            matrix(x, y) = static_cast<std::uint8_t>(GetPatternBit(pattern, x, y));
        }
    }
}

}  // namespace editor
