#pragma once

extern "C" {
#include <libavcodec/codec_par.h>
}

#include <QString>

// How an imported clip's pictures become what every skin video is: 8-bit 4:2:0, BT.709,
// limited range, standard dynamic range. A clip's own matrix and range are honoured (a phone's
// BT.601 or full-range picture is converted, not reinterpreted), HDR (HLG or PQ) is tone-mapped,
// and what a clip leaves unsaid is taken as players take it: BT.709 from 720 rows up, else BT.601.
namespace ColourConversion {

// The matrix of pictures of this size tagged `space`: their own, or the one players assume.
AVColorSpace matrix(AVColorSpace space, int width, int height);

// True when the pictures are already what a skin video holds, so nothing needs converting.
bool isSkinReady(const AVCodecParameters &source);

// A filter chain (without a leading or trailing comma) that turns the decoded pictures into a
// skin video's: first it states the tags that the clip leaves out, then it converts.
QString chain(const AVCodecParameters &source);

} // namespace ColourConversion
