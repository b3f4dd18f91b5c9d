#pragma once

#include "CatStyle.h"
#include "SceneNode.h"
#include "status/ClaudeStatus.h"

// Builds the looping animation of one cat in one state. Every motion is a whole number of
// cycles per loop, so the frame after the last is the first again.
class CatRig
{
public:
    explicit CatRig(const CatStyle &style);

    AnimatedScene scene(ClaudeStatus state) const;
    static int frameCount(ClaudeStatus state);

private:
    struct Backdrop
    {
        QColor base;
        QColor glow;
        QColor shadow;
    };

    static Backdrop backdrop(ClaudeStatus state);
    static SceneNode background(const Backdrop &colours);
    static SceneNode shadow(const Backdrop &colours, ClaudeStatus state);
    SceneNode cat(ClaudeStatus state) const;
    SceneNode tail(ClaudeStatus state) const;
    SceneNode body(ClaudeStatus state) const;
    SceneNode head(ClaudeStatus state) const;
    SceneNode headShape() const;
    SceneNode ear(bool right, ClaudeStatus state) const;
    SceneNode eye(bool right, ClaudeStatus state) const;
    SceneNode happyEye(bool right) const;
    SceneNode face(ClaudeStatus state) const;
    SceneNode restingPaws() const;
    SceneNode raisedArm(bool right) const;
    SceneNode keyboard() const;
    SceneNode typingPaw(bool right) const;
    SceneNode questionBubble() const;
    static SceneNode gear(const QString &name, QPointF centre, double radius, int teeth, double turns, double start);
    static std::vector<SceneNode> confetti();

    QColor pawColour() const;

    CatStyle m_style;
};
