/*
 * Works out the colour description of a video stream and the FFmpeg filter chain that turns it
 * into tagged 8-bit BT.709 limited-range yuv420p. resolved fills unspecified or unknown tags with
 * defaults, and isSkinReady says whether the stream already matches the target. chain then picks
 * one of three tails: a tone map for HDR, only a format step when the stream is ready, or a full
 * colorspace conversion otherwise.
 */
#include "ColourConversion.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {
struct Colours {
    AVColorSpace space;
    AVColorPrimaries primaries;
    AVColorTransferCharacteristic transfer;
    AVColorRange range;
};

// PQ and HLG are the only transfers treated as high dynamic range.
bool isHighDynamicRange(AVColorTransferCharacteristic transfer)
{
    return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67;
}

// The default primaries for an untagged stream follow its matrix; for example, BT.470BG gives
// BT.470BG primaries and any unlisted matrix gives BT.709.
AVColorPrimaries primariesFor(AVColorSpace space)
{
    switch (space) {
    case AVCOL_SPC_SMPTE170M:
        return AVCOL_PRI_SMPTE170M;
    case AVCOL_SPC_BT470BG:
        return AVCOL_PRI_BT470BG;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return AVCOL_PRI_BT2020;
    default:
        return AVCOL_PRI_BT709;
    }
}

// The transfers that the colour converter knows; any other SDR curve is close enough to BT.709's.
bool isKnownTransfer(AVColorTransferCharacteristic transfer)
{
    switch (transfer) {
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M:
    case AVCOL_TRC_GAMMA22:
    case AVCOL_TRC_GAMMA28:
    case AVCOL_TRC_SMPTE240M:
    case AVCOL_TRC_IEC61966_2_1:
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12:
        return true;
    default:
        return isHighDynamicRange(transfer);
    }
}

Colours resolved(const AVCodecParameters &source)
{
    Colours colours{source.color_space, source.color_primaries, source.color_trc, source.color_range};
    // The matrix is settled first because the default primaries depend on it.
    colours.space = ColourConversion::matrix(colours.space, source.width, source.height);
    if (colours.primaries == AVCOL_PRI_UNSPECIFIED || colours.primaries == AVCOL_PRI_RESERVED)
        colours.primaries = primariesFor(colours.space);
    if (!isKnownTransfer(colours.transfer))
        colours.transfer = AVCOL_TRC_BT709;
    // Decoders give full-range JPEG formats for full-range H.264 without tagging the range.
    const auto format = AVPixelFormat(source.format);
    // Example: yuvj420p always gives full range. Any other format keeps full range only when it is
    // tagged so, and an unspecified range becomes limited.
    if (format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P)
        colours.range = AVCOL_RANGE_JPEG;
    else if (colours.range != AVCOL_RANGE_JPEG)
        colours.range = AVCOL_RANGE_MPEG;
    return colours;
}
} // namespace

namespace ColourConversion {

AVColorSpace matrix(AVColorSpace space, int width, int height)
{
    if (space != AVCOL_SPC_UNSPECIFIED && space != AVCOL_SPC_RESERVED)
        return space;
    // Example: an untagged 1920x1080 stream gives BT.709 and an untagged 640x480 stream gives
    // SMPTE 170M; either dimension reaching its threshold is enough.
    return height >= 720 || width >= 1280 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
}

bool isSkinReady(const AVCodecParameters &source)
{
    const Colours colours = resolved(source);
    // Ready means 8-bit 4:2:0, BT.709 matrix and primaries, an SDR transfer and limited range, all
    // judged after the defaults are filled in.
    return AVPixelFormat(source.format) == AV_PIX_FMT_YUV420P && colours.space == AVCOL_SPC_BT709
        && colours.primaries == AVCOL_PRI_BT709 && !isHighDynamicRange(colours.transfer)
        && colours.range == AVCOL_RANGE_MPEG;
}

QString chain(const AVCodecParameters &source)
{
    const Colours colours = resolved(source);
    // setparams first writes the resolved tags onto the frames, so the later filters convert from
    // those tags instead of guessing.
    const QString tags = QStringLiteral("setparams=colorspace=%1:color_primaries=%2:color_trc=%3:range=%4")
                             .arg(QLatin1String(av_color_space_name(colours.space)),
                                  QLatin1String(av_color_primaries_name(colours.primaries)),
                                  QLatin1String(av_color_transfer_name(colours.transfer)),
                                  QLatin1String(av_color_range_name(colours.range)));
    if (isHighDynamicRange(colours.transfer)) {
        // Linear light at a 100-nit reference, mapped into BT.709's gamut and then its range.
        return tags
            + QStringLiteral(",zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                             "zscale=t=bt709:m=bt709:r=tv,format=yuv420p");
    }
    // Even a ready stream gets the setparams tags and a format step.
    if (isSkinReady(source))
        return tags + QStringLiteral(",format=yuv420p");
    return tags + QStringLiteral(",colorspace=all=bt709:range=tv:format=yuv420p");
}

} // namespace ColourConversion
