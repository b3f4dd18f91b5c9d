#pragma once

#include "SceneNode.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <vector>

// Writes an animated scene as a Lottie document made of shape layers only (no images, text or
// expressions). Each node becomes a layer parented to its parent's layer; its transform is
// sampled at every frame and reduced to the keyframes that linear interpolation needs.
class LottieExporter
{
public:
    static QByteArray toJson(const AnimatedScene &scene);

private:
    struct Layer
    {
        const SceneNode *node = nullptr;
        int index = 0;
        int parent = 0;
    };
    using Samples = std::vector<std::vector<double>>;

    static void flatten(const SceneNode &node, int parent, std::vector<Layer> &layers);
    static QJsonObject layer(const AnimatedScene &scene, const Layer &layer);
    static QJsonObject transform(const AnimatedScene &scene, const SceneNode &node);
    static QJsonObject property(const Samples &samples, double tolerance, double jump);
    static std::vector<int> keyframes(const Samples &samples, double tolerance, double jump);
    static QJsonObject group(const Drawable &drawable);
    static QJsonArray pathShapes(const QPainterPath &path);
    static void write(const QJsonValue &value, QByteArray &out);
};
