/*
 * Holds the block, made on first use, and the values procedures share.
 */
#include "plugin/PluginState.h"

namespace lanvex {

PrintParameterBlock& PluginBlock() {
    static PrintParameterBlock block;
    return block;
}

int16_t QuietFlag = 0;
int16_t InfoMode = 0;
char InfoFileName[kInfoFileNameSize] = {};

}  // namespace lanvex
