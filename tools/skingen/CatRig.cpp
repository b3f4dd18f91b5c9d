/*
 * Builds each state's AnimatedScene as a list of SceneNodes on a 512-pixel square canvas: the
 * background, confetti when completed, the ground shadow, the cat, and then the question bubble or
 * the gears. Each node holds drawables in canvas coordinates and may have a motion function. Given
 * the loop's phase from 0 to 1, that function sets the node's LayerTransform about its pivot: an
 * offset of its position, a rotation in degrees, and a scale and an opacity where 100 is
 * unchanged. Motions are built from wave, bump and Hop, which repeat at phase 1. Right-hand parts
 * reuse the left-hand shapes mirrored about the canvas's vertical centre line.
 */
#include "CatRig.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kSide = 512;
constexpr double kCentre = kSide / 2;
// The point the cat stands on. The shadow, cat and body pivot here, so the hop's squash and the
// breathing scale from the feet.
constexpr QPointF kGround(kCentre, 484);

// A sine that completes `cycles` whole turns per loop.
double wave(double phase, double cycles, double offset = 0)
{
    // A whole number of cycles gives the same value at phase 1 as at phase 0. For example,
    // wave(0.25, 1) is 1.
    return std::sin(2 * std::numbers::pi * (cycles * phase + offset));
}

// 0 away from `at`, rising smoothly to 1 at `at` and back within `halfWidth`.
double bump(double phase, double at, double halfWidth)
{
    const double d = std::abs(phase - at);
    // A cosine bell. For example, bump(0.82, 0.8, 0.04) has d = 0.02, which gives 0.5.
    return d >= halfWidth ? 0 : 0.5 + 0.5 * std::cos(std::numbers::pi * d / halfWidth);
}

QPainterPath mirrored(const QPainterPath &path)
{
    // Maps x to 512 − x and keeps y.
    return QTransform(-1, 0, 0, 1, kSide, 0).map(path);
}

QPointF mirrored(QPointF point, bool right)
{
    return right ? QPointF(kSide - point.x(), point.y()) : point;
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

const QColor kWhite(0xFFFFFF);
// Semitransparent, so the cheeks tint the fur below them.
const QColor kBlush = withAlpha(QColor(0xFF7896), 0.35);
const QColor kInk(0x3A3A4A);

// The hop of the completed state: two hops per loop, squashing on landing.
struct Hop
{
    double height = 0;  // 0..1
    double squash = 0;  // 0..1
    double stretch = 0; // 0..1

    static Hop at(double phase)
    {
        // The position within the current hop, since there are two hops per loop. For example,
        // phase 0.6 gives 1.2 and so q = 0.2.
        const double q = phase * 2 - std::floor(phase * 2);
        constexpr double ground = 0.18;
        Hop hop;
        // d is the distance to the nearer end of the hop. Within 0.18 of an end the cat is on the
        // ground: squash is 1 at landing and falls to 0 at d = 0.18.
        const double d = std::min(q, 1 - q);
        if (d < ground) {
            hop.squash = 0.5 + 0.5 * std::cos(std::numbers::pi * d / ground);
            return hop;
        }
        // s runs from 0 to 1 over the time in the air, and 4s(1−s) peaks at 1 when q = 0.5. For
        // example, q = 0.2 gives s ≈ 0.031 and height ≈ 0.12.
        const double s = (q - ground) / (1 - 2 * ground);
        hop.height = 4 * s * (1 - s);
        hop.stretch = std::sin(std::numbers::pi * s);
        return hop;
    }
};
} // namespace

CatRig::CatRig(const CatStyle &style)
    : m_style(style)
{
}

// Idle loops over 90 frames and every other state over 60; the final return covers any value
// outside the switch.
int CatRig::frameCount(ClaudeStatus state)
{
    switch (state) {
    case ClaudeStatus::Idle:
        return 90;
    case ClaudeStatus::Working:
    case ClaudeStatus::NeedsInput:
    case ClaudeStatus::Completed:
        return 60;
    }
    return 60;
}

AnimatedScene CatRig::scene(ClaudeStatus state) const
{
    AnimatedScene scene;
    scene.name = m_style.name + QLatin1Char(' ') + Claude::rawValue(state);
    scene.side = int(kSide);
    scene.frameCount = frameCount(state);
    const Backdrop colours = backdrop(state);
    // Nodes are drawn in the order they are pushed: confetti lies behind the shadow and cat, and
    // the bubble and gears lie over the cat.
    scene.nodes.push_back(background(colours));
    if (state == ClaudeStatus::Completed) {
        for (SceneNode &piece : confetti())
            scene.nodes.push_back(std::move(piece));
    }
    scene.nodes.push_back(shadow(colours, state));
    scene.nodes.push_back(cat(state));
    if (state == ClaudeStatus::NeedsInput)
        scene.nodes.push_back(questionBubble());
    if (state == ClaudeStatus::Working) {
        // Two meshing gears, a tooth of the small one in a gap of the big one; each turns by two
        // teeth per loop.
        scene.nodes.push_back(gear(QStringLiteral("big gear"), {446, 74}, 44, 10, 0.2, 3.6));
        // 0.2 turns of 10 teeth and 1/3 turn of 6 teeth are both 2 teeth; the sign makes the small
        // gear turn the other way, as meshing gears do.
        scene.nodes.push_back(gear(QStringLiteral("small gear"), {388, 51}, 26, 6, -1.0 / 3, 21.6));
    }
    return scene;
}

// The states' colours: green, blue, yellow and purple, light enough for the cat to stand out.
CatRig::Backdrop CatRig::backdrop(ClaudeStatus state)
{
    switch (state) {
    case ClaudeStatus::Idle:
        return {QColor(0xBFE8C8), QColor(0xDDF4E2), QColor(0x8CCB9B)};
    case ClaudeStatus::Working:
        return {QColor(0xBCD7F7), QColor(0xDCEAFB), QColor(0x8AB2E6)};
    case ClaudeStatus::NeedsInput:
        return {QColor(0xF9E08A), QColor(0xFCF0C0), QColor(0xE0C25A)};
    case ClaudeStatus::Completed:
        return {QColor(0xD9C6F3), QColor(0xEDE3FA), QColor(0xB497E3)};
    }
    return {};
}

SceneNode CatRig::background(const Backdrop &colours)
{
    SceneNode node;
    node.name = QStringLiteral("background");
    // A rectangle that fills the whole canvas, with a corner radius of 0.
    node.add(Drawable::roundedRect({kCentre, kCentre}, {kSide, kSide}, 0).filled(colours.base));
    node.add(Drawable::ellipse({kCentre, 270}, {440, 440}).filled(colours.glow));
    return node;
}

SceneNode CatRig::shadow(const Backdrop &colours, ClaudeStatus state)
{
    SceneNode node = SceneNode::pivoted(QStringLiteral("shadow"), kGround);
    node.add(Drawable::ellipse(kGround, {300, 34}).filled(colours.shadow));
    if (state == ClaudeStatus::Completed) {
        node.motion = [](double phase, LayerTransform &t) {
            const double h = Hop::at(phase).height;
            // At the top of a hop (h = 1), the shadow shrinks to 68% and fades to 55% opacity.
            t.scale = {100 - 32 * h, 100 - 32 * h};
            t.opacity = 100 - 45 * h;
        };
    }
    return node;
}

SceneNode CatRig::cat(ClaudeStatus state) const
{
    SceneNode node = SceneNode::pivoted(QStringLiteral("cat"), kGround);
    if (state == ClaudeStatus::Completed) {
        node.motion = [](double phase, LayerTransform &t) {
            const Hop hop = Hop::at(phase);
            // The cat rises up to 46 pixels. At landing (squash 1) it widens to 106% and flattens
            // to 91%; at the height of a jump (stretch 1) it scales to 98% wide and 104% tall.
            t.position.ry() -= 46 * hop.height;
            t.scale = {100 + 6 * hop.squash - 2 * hop.stretch, 100 - 9 * hop.squash + 4 * hop.stretch};
        };
    }
    // Order is depth: the tail and raised arms sit behind the body, the head is above the body,
    // and the paws or keyboard come last, in front.
    node.add(tail(state));
    if (state == ClaudeStatus::NeedsInput || state == ClaudeStatus::Completed)
        node.add(raisedArm(false));
    if (state == ClaudeStatus::Completed)
        node.add(raisedArm(true));
    node.add(body(state));
    node.add(head(state));
    if (state == ClaudeStatus::Working) {
        node.add(keyboard());
        node.add(typingPaw(false));
        node.add(typingPaw(true));
    } else {
        node.add(restingPaws());
    }
    return node;
}

SceneNode CatRig::tail(ClaudeStatus state) const
{
    // Pivoted at the tail's root, so rotation swings the whole tail from the body.
    SceneNode node = SceneNode::pivoted(QStringLiteral("tail"), {318, 452});
    QPainterPath path(QPointF(318, 452));
    path.cubicTo(400, 478, 462, 430, 446, 360);
    path.cubicTo(440, 334, 420, 324, 408, 336);
    // Repeats the last segment of path, so the marking colour covers only the tip.
    QPainterPath tip(QPointF(446, 360));
    tip.cubicTo(440, 334, 420, 324, 408, 336);
    // The 42-pixel outline under the 28-pixel fur leaves a 7-pixel border on each side.
    node.add(Drawable::fromPath(path).stroked(m_style.outline, 42));
    node.add(Drawable::fromPath(path).stroked(m_style.fur, 28));
    node.add(Drawable::fromPath(tip).stroked(m_style.marking, 28));
    node.motion = [state](double phase, LayerTransform &t) {
        switch (state) {
        case ClaudeStatus::Idle:
            t.rotation = 6 * wave(phase, 1);
            break;
        case ClaudeStatus::Working:
            t.rotation = 9 * wave(phase, 2);
            break;
        case ClaudeStatus::NeedsInput:
            // Swings between −15° and −1°, four times per loop.
            t.rotation = -8 + 7 * wave(phase, 4);
            break;
        case ClaudeStatus::Completed:
            t.rotation = 12 * wave(phase, 2);
            break;
        }
    };
    return node;
}

SceneNode CatRig::body(ClaudeStatus state) const
{
    SceneNode node = SceneNode::pivoted(QStringLiteral("body"), kGround);
    node.add(Drawable::ellipse({kCentre, 392}, {236, 176}).filled(m_style.fur));
    node.add(Drawable::ellipse({kCentre, 414}, {124, 96}).filled(m_style.cream));
    node.add(Drawable::ellipse({kCentre, 392}, {236, 176}).stroked(m_style.outline, 8));
    if (state == ClaudeStatus::Idle) {
        node.motion = [](double phase, LayerTransform &t) {
            // breath rises from 0 to 1 and back twice per loop; the body narrows by up to 0.8% and
            // grows up to 2.4% taller.
            const double breath = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * 2 * phase);
            t.scale = {100 - 0.8 * breath, 100 + 2.4 * breath};
        };
    } else if (state == ClaudeStatus::Working) {
        node.motion = [](double phase, LayerTransform &t) {
            // The absolute value of 4 cycles gives 8 bounces per loop.
            t.scale.ry() = 100 + 1.2 * std::abs(wave(phase, 4));
        };
    }
    return node;
}

SceneNode CatRig::head(ClaudeStatus state) const
{
    // Pivoted at 340, below the skull's centre at 238, so the head tilts around the neck.
    SceneNode node = SceneNode::pivoted(QStringLiteral("head"), {kCentre, 340});
    node.add(ear(false, state));
    node.add(ear(true, state));
    node.add(headShape());
    if (state == ClaudeStatus::Completed) {
        node.add(happyEye(false));
        node.add(happyEye(true));
    } else {
        node.add(eye(false, state));
        node.add(eye(true, state));
    }
    node.add(face(state));
    node.motion = [state](double phase, LayerTransform &t) {
        switch (state) {
        case ClaudeStatus::Idle:
            // Uses the same expression as the body's breath, so the head lifts up to 4 pixels in
            // step with it.
            t.position.ry() -= 4 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * 2 * phase));
            t.rotation = 2.5 * wave(phase, 1);
            break;
        case ClaudeStatus::Working:
            t.position.ry() += 5 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * 4 * phase));
            t.rotation = 2 * wave(phase, 2);
            break;
        case ClaudeStatus::NeedsInput:
            t.rotation = -7 + 2.5 * wave(phase, 1);
            break;
        case ClaudeStatus::Completed:
            t.rotation = 5 * wave(phase, 2);
            break;
        }
    };
    return node;
}

SceneNode CatRig::headShape() const
{
    const QPointF centre(kCentre, 238);
    const QSizeF size(292, 236);
    SceneNode node;
    node.name = QStringLiteral("skull");
    node.add(Drawable::ellipse(centre, size).filled(m_style.fur));
    if (m_style.stripes) {
        const QList<QPolygonF> stripes = {
            QPolygonF({QPointF(247, 118), QPointF(265, 118), QPointF(256, 170)}),
            QPolygonF({QPointF(214, 126), QPointF(234, 122), QPointF(230, 160)}),
            QPolygonF({QPointF(108, 226), QPointF(150, 236), QPointF(110, 248)}),
            QPolygonF({QPointF(112, 258), QPointF(146, 262), QPointF(118, 272)}),
        };
        for (const QPolygonF &stripe : stripes) {
            QPainterPath path;
            path.addPolygon(stripe);
            path.closeSubpath();
            node.add(Drawable::fromPath(path).filled(m_style.marking));
            // The first stripe spans x 247 to 265 about the centre line at 256, so it is the only
            // stripe not given a mirrored copy. The test is an exact match on its first point.
            if (stripe.first().x() != 247)
                node.add(Drawable::fromPath(mirrored(path)).filled(m_style.marking));
        }
    }
    node.add(Drawable::ellipse({236, 292}, {54, 42}).filled(m_style.cream));
    node.add(Drawable::ellipse({276, 292}, {54, 42}).filled(m_style.cream));
    node.add(Drawable::ellipse({170, 290}, {42, 22}).filled(kBlush));
    node.add(Drawable::ellipse({342, 290}, {42, 22}).filled(kBlush));
    // The outline is drawn after the markings and the muzzle, so they never cover it.
    node.add(Drawable::ellipse(centre, size).stroked(m_style.outline, 8));
    return node;
}

SceneNode CatRig::ear(bool right, ClaudeStatus state) const
{
    SceneNode node = SceneNode::pivoted(right ? QStringLiteral("right ear") : QStringLiteral("left ear"),
                                        mirrored(QPointF(182, 168), right));
    QPainterPath outer(QPointF(126, 212));
    outer.lineTo(138, 104);
    outer.quadTo(142, 76, 166, 90);
    outer.lineTo(238, 140);
    outer.closeSubpath();
    QPainterPath inner(QPointF(150, 190));
    inner.lineTo(155, 118);
    inner.quadTo(158, 102, 171, 110);
    inner.lineTo(220, 144);
    inner.closeSubpath();
    // Both ears are built from the same left-hand paths and mirrored only for the right ear.
    if (right) {
        outer = mirrored(outer);
        inner = mirrored(inner);
    }
    node.add(Drawable::fromPath(outer).filled(m_style.fur).stroked(m_style.outline, 8));
    node.add(Drawable::fromPath(inner).filled(m_style.innerEar));
    const double side = right ? 1 : -1;
    // When the state needs input, both ears grow to 106%. When idle, only the left ear twitches
    // outward by up to 9° around phase 0.8. When working, both ears sway in opposite directions.
    node.motion = [state, side, right](double phase, LayerTransform &t) {
        if (state == ClaudeStatus::NeedsInput) {
            t.scale = {106, 106};
        } else if (state == ClaudeStatus::Idle && !right) {
            t.rotation = side * 9 * bump(phase, 0.8, 0.04);
        } else if (state == ClaudeStatus::Working) {
            t.rotation = side * 3 * wave(phase, 2);
        }
    };
    return node;
}

SceneNode CatRig::eye(bool right, ClaudeStatus state) const
{
    const QPointF centre = mirrored(QPointF(200, 238), right);
    SceneNode node = SceneNode::pivoted(right ? QStringLiteral("right eye") : QStringLiteral("left eye"), centre);
    node.add(Drawable::ellipse(centre, {54, 64}).filled(m_style.iris).stroked(m_style.outline, 5));

    // Lighter irises get a narrower pupil: 24×48 instead of 40×52.
    const bool brightIris = m_style.iris.lightnessF() > 0.35;
    SceneNode pupil = SceneNode::pivoted(QStringLiteral("pupil"), centre);
    pupil.add(Drawable::ellipse(centre + QPointF(0, 2), brightIris ? QSizeF(24, 48) : QSizeF(40, 52))
                  .filled(m_style.pupil));
    pupil.add(Drawable::ellipse(centre + QPointF(-9, -14), {18, 18}).filled(kWhite));
    pupil.add(Drawable::ellipse(centre + QPointF(10, 12), {8, 8}).filled(kWhite));
    if (state == ClaudeStatus::Working) {
        pupil.motion = [](double phase, LayerTransform &t) {
            // Pupils move 7 pixels down and sway 4 pixels sideways once per loop.
            t.position += QPointF(4 * wave(phase, 1), 7);
        };
    }
    node.add(std::move(pupil));

    node.motion = [state](double phase, LayerTransform &t) {
        double closed = 0;
        switch (state) {
        case ClaudeStatus::Idle:
            // Two blinks, at phases 0.40 and 0.50; max lets either one close the eye.
            closed = std::max(bump(phase, 0.40, 0.035), bump(phase, 0.50, 0.035));
            break;
        case ClaudeStatus::Working:
            closed = bump(phase, 0.75, 0.05);
            break;
        case ClaudeStatus::NeedsInput:
            closed = bump(phase, 0.70, 0.05);
            t.scale.rx() = 108;
            break;
        case ClaudeStatus::Completed:
            break;
        }
        const double open = state == ClaudeStatus::NeedsInput ? 108 : 100;
        // Closing squeezes the eye to an 8% scale. For example, with the state needing input and
        // closed = 0.5, the scale is 108 − 100·0.5 = 58.
        t.scale.ry() = open - (open - 8) * closed;
    };
    return node;
}

SceneNode CatRig::happyEye(bool right) const
{
    SceneNode node;
    node.name = right ? QStringLiteral("right happy eye") : QStringLiteral("left happy eye");
    QPainterPath arc(QPointF(176, 250));
    arc.quadTo(200, 212, 224, 250);
    node.add(Drawable::fromPath(right ? mirrored(arc) : arc).stroked(m_style.outline, 10));
    return node;
}

SceneNode CatRig::face(ClaudeStatus state) const
{
    SceneNode node;
    node.name = QStringLiteral("face");
    // The same three whiskers are used on each side, mirrored for the right.
    for (bool right : {false, true}) {
        const QList<QLineF> whiskers = {
            {QPointF(166, 280), QPointF(104, 268)},
            {QPointF(166, 292), QPointF(100, 294)},
            {QPointF(168, 304), QPointF(108, 318)},
        };
        for (const QLineF &whisker : whiskers) {
            const QPainterPath path = line(whisker.p1(), whisker.p2());
            node.add(Drawable::fromPath(right ? mirrored(path) : path).stroked(m_style.whisker, 4));
        }
    }

    if (state == ClaudeStatus::Completed) {
        QPainterPath mouth(QPointF(238, 286));
        mouth.cubicTo(240, 318, 272, 318, 274, 286);
        // Closed so that it can be filled; the tongue ellipse is drawn over it.
        mouth.closeSubpath();
        node.add(Drawable::fromPath(mouth).filled(QColor(0x8C2F45)).stroked(m_style.outline, 5));
        node.add(Drawable::ellipse({256, 302}, {18, 9}).filled(QColor(0xF48FA5)));
    } else if (state == ClaudeStatus::NeedsInput) {
        node.add(Drawable::ellipse({256, 298}, {16, 20}).filled(QColor(0x8C2F45)).stroked(m_style.outline, 5));
    } else {
        QPainterPath mouth(QPointF(256, 280));
        mouth.lineTo(256, 289);
        // moveTo starts a second subpath: two arcs that meet at the foot of the short vertical
        // line below the nose.
        mouth.moveTo(236, 288);
        mouth.cubicTo(240, 299, 254, 299, 256, 289);
        mouth.cubicTo(258, 299, 272, 299, 276, 288);
        node.add(Drawable::fromPath(mouth).stroked(m_style.outline, 5));
    }

    QPainterPath nose(QPointF(243, 268));
    nose.quadTo(256, 261, 269, 268);
    nose.quadTo(266, 277, 256, 282);
    nose.quadTo(246, 277, 243, 268);
    nose.closeSubpath();
    node.add(Drawable::fromPath(nose).filled(m_style.nose).stroked(m_style.outline, 4));
    return node;
}

QColor CatRig::pawColour() const
{
    // With socks, the paws are cream instead of fur.
    return m_style.socks ? m_style.cream : m_style.fur;
}

SceneNode CatRig::restingPaws() const
{
    SceneNode node;
    node.name = QStringLiteral("paws");
    // Two paws at 256 ± 42, each with two toe lines.
    for (double x : {214.0, 298.0}) {
        node.add(Drawable::ellipse({x, 472}, {66, 38}).filled(pawColour()).stroked(m_style.outline, 6));
        node.add(Drawable::fromPath(line({x - 9, 482}, {x - 9, 472})).stroked(m_style.outline, 4));
        node.add(Drawable::fromPath(line({x + 9, 482}, {x + 9, 472})).stroked(m_style.outline, 4));
    }
    return node;
}

// An arm raised beside the head, behind it, with the pads of its paw showing.
SceneNode CatRig::raisedArm(bool right) const
{
    const QPointF shoulder = mirrored(QPointF(196, 392), right);
    SceneNode node = SceneNode::pivoted(right ? QStringLiteral("right arm") : QStringLiteral("left arm"), shoulder);
    const QPointF hand = shoulder - QPointF(0, 170);
    // The arm line stops 20 pixels below the hand's centre, so the paw covers its end.
    const QPainterPath arm = line(shoulder, hand + QPointF(0, 20));
    node.add(Drawable::fromPath(arm).stroked(m_style.outline, 62));
    node.add(Drawable::fromPath(arm).stroked(m_style.fur, 48));
    node.add(Drawable::ellipse(hand, {68, 62}).filled(pawColour()).stroked(m_style.outline, 6));
    node.add(Drawable::ellipse(hand + QPointF(0, 10), {28, 20}).filled(m_style.innerEar));
    for (double dx : {-15.0, 0.0, 15.0})
        node.add(Drawable::ellipse(hand + QPointF(dx, dx == 0 ? -16 : -11), {11, 11}).filled(m_style.innerEar));
    const double side = right ? 1 : -1;
        const double offset = right ? 0.5 : 0;
    node.motion = [side, offset](double phase, LayerTransform &t) {
        // The left arm rotates between −41° and −59° and the right arm between 41° and 59°. An
        // offset of half a cycle with 2 cycles makes the two arms move opposite to each other.
        t.rotation = side * (50 + 9 * wave(phase, 2, offset));
    };
    return node;
}

SceneNode CatRig::keyboard() const
{
    SceneNode node;
    node.name = QStringLiteral("keyboard");
    node.add(Drawable::roundedRect({kCentre, 470}, {330, 54}, 12).filled(QColor(0x44516E)).stroked(m_style.outline, 6));
    const QColor key(0xB3C4E3);
    // A top row of 9 keys from x 136 to 376, 30 apart; the bottom row has six keys plus a wide key
    // at the centre.
    for (int i = 0; i < 9; ++i)
        node.add(Drawable::roundedRect({136.0 + 30 * i, 459}, {24, 12}, 3).filled(key));
    for (double x : {136.0, 166.0, 196.0, 316.0, 346.0, 376.0})
        node.add(Drawable::roundedRect({x, 479}, {24, 12}, 3).filled(key));
    node.add(Drawable::roundedRect({kCentre, 479}, {84, 12}, 3).filled(key));
    return node;
}

SceneNode CatRig::typingPaw(bool right) const
{
    const QPointF centre = mirrored(QPointF(212, 440), right);
    SceneNode node = SceneNode::pivoted(right ? QStringLiteral("right paw") : QStringLiteral("left paw"), centre);
    node.add(Drawable::ellipse(centre, {60, 38}).filled(pawColour()).stroked(m_style.outline, 6));
    node.add(Drawable::fromPath(line(centre + QPointF(-9, 10), centre + QPointF(-9, 0))).stroked(m_style.outline, 4));
    node.add(Drawable::fromPath(line(centre + QPointF(9, 10), centre + QPointF(9, 0))).stroked(m_style.outline, 4));
    const double offset = right ? 0.5 : 0;
    node.motion = [offset](double phase, LayerTransform &t) {
        // Only the positive half of the wave lifts a paw, so each paw rests on the keys half the
        // time. The offset of 0.5 makes the two paws alternate.
        t.position.ry() -= 18 * std::max(0.0, wave(phase, 4, offset));
    };
    return node;
}

SceneNode CatRig::questionBubble() const
{
    const QPointF centre(432, 82);
    // The pivot is 30 pixels left of the bubble's centre and 40 below it, towards the pointer.
    SceneNode node = SceneNode::pivoted(QStringLiteral("bubble"), centre + QPointF(-30, 40));
    QPainterPath pointer(QPointF(390, 108));
    pointer.lineTo(360, 154);
    pointer.lineTo(420, 132);
    pointer.closeSubpath();
    node.add(Drawable::fromPath(pointer).filled(kWhite).stroked(kInk, 6));
    node.add(Drawable::ellipse(centre, {132, 124}).filled(kWhite).stroked(kInk, 7));
    node.add(Drawable::fromPath(pointer).filled(kWhite)); // opens the bubble's outline where the pointer joins
    QPainterPath mark(centre + QPointF(-21, -22));
    mark.cubicTo(centre + QPointF(-21, -50), centre + QPointF(21, -50), centre + QPointF(21, -22));
    mark.cubicTo(centre + QPointF(21, -6), centre + QPointF(0, -5), centre + QPointF(0, 14));
    node.add(Drawable::fromPath(mark).stroked(kInk, 16));
    node.add(Drawable::ellipse(centre + QPointF(0, 37), {18, 18}).filled(kInk));
    node.motion = [](double phase, LayerTransform &t) {
        // The bubble pulses between 94% and 106% twice per loop and tilts by up to ±4° once per
        // loop.
        const double pulse = 100 + 6 * wave(phase, 2);
        t.scale = {pulse, pulse};
        t.rotation = 4 * wave(phase, 1);
    };
    return node;
}

SceneNode CatRig::gear(const QString &name, QPointF centre, double radius, int teeth, double turns, double start)
{
    SceneNode node = SceneNode::pivoted(name, centre);
    QPolygonF outline;
    const double root = radius * 0.74;
    for (int i = 0; i < teeth; ++i) {
        const double step = 2 * std::numbers::pi / teeth;
        const double a = i * step;
        // Each tooth has two root corners at ±0.30 of a step and two tip corners at ±0.18, both
        // widened by 1.6. For 10 teeth, the step is 36°, so a tip spans about ±10.4° and its root
        // about ±17.3°.
        for (auto [offset, r] : {std::pair{-0.30, root}, {-0.18, radius}, {0.18, radius}, {0.30, root}})
            outline << centre + QPointF(std::cos(a + offset * step * 1.6), std::sin(a + offset * step * 1.6)) * r;
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    node.add(Drawable::fromPath(path).filled(kWhite).stroked(kInk, 6));
    // The hub uses the same colour as the working backdrop's base.
    node.add(Drawable::ellipse(centre, {radius * 0.56, radius * 0.56}).filled(QColor(0xBCD7F7)).stroked(kInk, 6));
    node.motion = [turns, start](double phase, LayerTransform &t) {
        // start is in degrees. The big gear turns 72° per loop, which is exactly two of its 36°
        // teeth, so the loop closes.
        t.rotation = start + 360 * turns * phase;
    };
    return node;
}

// Pieces that fall through the frame and wrap round above it, out of sight.
std::vector<SceneNode> CatRig::confetti()
{
    const QList<QColor> colours = {QColor(0x8E44AD), QColor(0xF06292), QColor(0xF9D648), QColor(0x4FC3F7),
                                   QColor(0x66BB6A), QColor(0xFFFFFF), QColor(0xFFA94D)};
    // A fixed seed, so the pieces and their motions are the same on every run.
    QRandomGenerator random(9);
    std::vector<SceneNode> pieces;
    for (int i = 0; i < 18; ++i) {
        // x lies between 24 and 488.
        const double x = 24 + random.bounded(464.0);
        const QPointF start(x, 0);
        SceneNode piece = SceneNode::pivoted(QStringLiteral("confetti %1").arg(i), start);
        const QColor colour = colours.at(i % colours.size());
        // Every third piece is round and the others are strips; colours cycle through the seven in
        // order.
        if (i % 3 == 0)
            piece.add(Drawable::ellipse(start, {11, 11}).filled(colour));
        else
            piece.add(Drawable::roundedRect(start, {18, 9}, 2).filled(colour));
        // Each piece makes 1 or 2 whole falls per loop, so its height at phase 1 matches phase 0.
        const double laps = 1 + random.bounded(2);
        const double offset = random.generateDouble();
        // Each piece spins ±360° or ±720° per loop, always whole turns.
        const double spin = (random.bounded(2) ? 1 : -1) * (1 + random.bounded(2)) * 360;
        const double sway = 8 + random.bounded(14.0);
        const double swayCycles = 1 + random.bounded(3);
        piece.motion = [=](double phase, LayerTransform &t) {
            const double fall = laps * phase + offset;
            // The fractional part of fall maps height from −40 to 560. For example, with laps 2,
            // offset 0.3 and phase 0.5, fall is 1.3 and the height is −40 + 180 = 140.
            t.position = QPointF(x + sway * wave(phase, swayCycles, offset), -40 + 600 * (fall - std::floor(fall)));
            t.rotation = spin * phase + 360 * offset;
        };
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
