/*
 * Supplies the four bundled cat styles as plain values: bundled() fills one CatStyle per cat field
 * by field and returns them in a fixed order, with each id written as a literal so that the same
 * cat gets the same id on every run.
 */
#include "CatStyle.h"

std::vector<CatStyle> CatStyle::bundled()
{
    // Each cat sets every colour field. Format, stripes and socks are the only fields with
    // defaults in the struct, so a cat that leaves the two flags alone gets neither stripes nor
    // socks.
    CatStyle ginger;
    ginger.id = QUuid(QStringLiteral("00000000-0000-0000-0000-000000000001"));
    ginger.name = QStringLiteral("Default Cat");
    ginger.format = AnimationFormat::Mp4;
    ginger.accentHex = QStringLiteral("F29A3A");
    ginger.fur = QColor(0xF5A54A);
    ginger.marking = QColor(0xD9772B);
    ginger.cream = QColor(0xFFEBD2);
    ginger.outline = QColor(0x4A2E22);
    ginger.innerEar = QColor(0xF7A8B0);
    ginger.iris = QColor(0x3B2720);
    ginger.pupil = QColor(0x1E1412);
    ginger.whisker = QColor(0x4A2E22);
    ginger.nose = QColor(0xEE7F95);
    ginger.stripes = true;
    ginger.socks = true;

    CatStyle midnight;
    midnight.id = QUuid(QStringLiteral("00000000-0000-0000-0000-000000000002"));
    midnight.name = QStringLiteral("Midnight");
    midnight.format = AnimationFormat::Mp4;
    midnight.accentHex = QStringLiteral("6C5CE7");
    // Midnight's marking is the same colour as its fur, and it keeps stripes and socks at their
    // false defaults.
    midnight.fur = QColor(0x35334A);
    midnight.marking = QColor(0x35334A);
    midnight.cream = QColor(0x4A4763);
    midnight.outline = QColor(0x15141F);
    midnight.innerEar = QColor(0xC98BA6);
    midnight.iris = QColor(0xD4E157);
    midnight.pupil = QColor(0x15141F);
    midnight.whisker = QColor(0xB9B6D3);
    midnight.nose = QColor(0xD98AA6);

    CatStyle snow;
    snow.id = QUuid(QStringLiteral("00000000-0000-0000-0000-000000000003"));
    snow.name = QStringLiteral("Snowball");
    // Snowball is the only one of the four written as a GIF.
    snow.format = AnimationFormat::Gif;
    snow.accentHex = QStringLiteral("5DADE2");
    snow.fur = QColor(0xFBFAF6);
    snow.marking = QColor(0xE3DED6);
    snow.cream = QColor(0xFFFFFF);
    snow.outline = QColor(0x4B4F63);
    snow.innerEar = QColor(0xF7B2C0);
    snow.iris = QColor(0x5DADE2);
    snow.pupil = QColor(0x1F2A3A);
    snow.whisker = QColor(0x4B4F63);
    snow.nose = QColor(0xF29BB0);

    CatStyle pebble;
    pebble.id = QUuid(QStringLiteral("00000000-0000-0000-0000-000000000004"));
    pebble.name = QStringLiteral("Pebble");
    // Pebble is the only one of the four written as Lottie.
    pebble.format = AnimationFormat::Lottie;
    pebble.accentHex = QStringLiteral("8E9AAF");
    pebble.fur = QColor(0xA3ACBA);
    pebble.marking = QColor(0x6F7A8C);
    pebble.cream = QColor(0xEEF0F4);
    pebble.outline = QColor(0x2F3541);
    pebble.innerEar = QColor(0xF2A7B5);
    pebble.iris = QColor(0x8CC152);
    pebble.pupil = QColor(0x1D2430);
    pebble.whisker = QColor(0x2F3541);
    pebble.nose = QColor(0xE98A9E);
    pebble.stripes = true;
    pebble.socks = true;

    // The list order is ginger, midnight, snow, pebble, and anything that walks or indexes it sees
    // the cats in this order.
    return {ginger, midnight, snow, pebble};
}
