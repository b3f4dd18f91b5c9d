#pragma once

#include "SceneNode.h"

#include <QImage>

class QPainter;

// Draws one frame of an animated scene with QPainter, the same way the Lottie export shows it.
class ScenePainter
{
public:
    static QImage render(const AnimatedScene &scene, int frame, int side);
    // Any point of the loop, for outputs with another frame rate than the scene's.
    static QImage renderAt(const AnimatedScene &scene, double phase, int side);

private:
    static void paintNode(QPainter &painter, const SceneNode &node, double phase);
    static void paintDrawable(QPainter &painter, const Drawable &drawable);
};
