/*
 * Checks that StreamingTexture keeps one GPU texture while the picture size stays the same,
 * replaces it when the size changes, and creates none before a picture arrives. Tests hand
 * pictures over with setPicture. commitAndRead then runs them through a frame on a null QRhi and
 * reads back what reached the texture. init and cleanup give every test function a fresh QRhi.
 */
#include "StreamingTexture.h"

#include <QTest>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhinull_p.h>

#include <memory>

class TestStreamingTexture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keepsOneTextureWhileTheSizeStays_data();
    void keepsOneTextureWhileTheSizeStays();
    void takesUpANewSize();
    void showsNothingUntilAPictureCame();

private:
    // Uploads what `texture` has pending, as the scene graph does before drawing it, and reads
    // the GPU texture back. The null backend keeps the contents of RGBA textures only.
    QImage commitAndRead(StreamingTexture &texture);

    std::unique_ptr<QRhi> m_rhi;
};

namespace {
QImage picture(QSize size, QColor colour, QImage::Format format = QImage::Format_RGBA8888_Premultiplied)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

void TestStreamingTexture::init()
{
    QRhiNullInitParams params;
    m_rhi.reset(QRhi::create(QRhi::Null, &params));
    QVERIFY(m_rhi);
}

void TestStreamingTexture::cleanup()
{
    m_rhi.reset();
}

QImage TestStreamingTexture::commitAndRead(StreamingTexture &texture)
{
    QRhiCommandBuffer *commands = nullptr;
    // Offscreen frames complete synchronously, so the readback queued below holds its data once
    // endOffscreenFrame returns.
    if (m_rhi->beginOffscreenFrame(&commands) != QRhi::FrameOpSuccess)
        return {};
    QRhiResourceUpdateBatch *updates = m_rhi->nextResourceUpdateBatch();
    texture.commitTextureOperations(m_rhi.get(), updates);
    QRhiReadbackResult read;
    // Queued on the same batch after the texture's uploads, the readback sees the new contents;
    // with no texture nothing is read.
    if (texture.rhiTexture())
        updates->readBackTexture({texture.rhiTexture()}, &read);
    commands->resourceUpdate(updates);
    m_rhi->endOffscreenFrame();
    // With no texture the data stays empty, so the check stops before rhiTexture() is
    // dereferenced.
    if (read.data.isEmpty() || texture.rhiTexture()->format() != QRhiTexture::RGBA8)
        return {};
    // The QImage only wraps the readback buffer, which dies with read, so copy() gives it pixels
    // of its own.
    return QImage(reinterpret_cast<const uchar *>(read.data.constData()), read.pixelSize.width(),
                  read.pixelSize.height(), QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

void TestStreamingTexture::keepsOneTextureWhileTheSizeStays_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QRhiTexture::Format>("textureFormat");

    // The frames the players make go up without a conversion.
    QTest::newRow("premultiplied ARGB") << QImage::Format_ARGB32_Premultiplied << QRhiTexture::BGRA8;
    QTest::newRow("premultiplied RGBA") << QImage::Format_RGBA8888_Premultiplied << QRhiTexture::RGBA8;
}

void TestStreamingTexture::keepsOneTextureWhileTheSizeStays()
{
    QFETCH(QImage::Format, format);
    QFETCH(QRhiTexture::Format, textureFormat);
    StreamingTexture texture;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    const QRhiTexture *first = nullptr;
    for (const QColor &colour : colours) {
        texture.setPicture(picture(QSize(200, 200), colour, format));
        const QImage shown = commitAndRead(texture);
        // The texture made on the first pass is the one every later picture of the same size must
        // reuse.
        first = first ? first : texture.rhiTexture();
        QCOMPARE(texture.rhiTexture(), first);
        QCOMPARE(texture.rhiTexture()->format(), textureFormat);
        if (textureFormat == QRhiTexture::RGBA8)
            QCOMPARE(centre(shown), colour);
    }
}

void TestStreamingTexture::takesUpANewSize()
{
    StreamingTexture texture;
    texture.setPicture(picture(QSize(200, 200), Qt::red));
    commitAndRead(texture);
    texture.setPicture(picture(QSize(97, 61), Qt::blue));

    // The new size is reported straight after setPicture, before any commit reaches the GPU.
    QCOMPARE(texture.textureSize(), QSize(97, 61));
    const QImage shown = commitAndRead(texture);
    QCOMPARE(texture.rhiTexture()->pixelSize(), QSize(97, 61));
    // At the odd 97 by 61 size, the sampled centre is (48, 30).
    QCOMPARE(centre(shown), QColor(Qt::blue));
}

void TestStreamingTexture::showsNothingUntilAPictureCame()
{
    StreamingTexture texture;
    // With no picture, committing creates no texture, so nothing is read back and a null image
    // returns.
    QVERIFY(commitAndRead(texture).isNull());
    QCOMPARE(texture.rhiTexture(), nullptr);
    QVERIFY(texture.textureSize().isEmpty());
}

QTEST_GUILESS_MAIN(TestStreamingTexture)
#include "TestStreamingTexture.moc"
