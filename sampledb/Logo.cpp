#include "sampledb/Logo.h"

#include <QBuffer>
#include <QImage>

namespace nexar::sampledb {

QByteArray logoBmp(const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb fill = colour.rgb();
    const QRgb dark = colour.darker(160).rgb();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const bool band = (x + 2 * y) % (width / 2) < width / 8; // diagonal stripes
            if (frame)
                image.setPixel(x, y, dark);
            else if (band)
                image.setPixel(x, y, fill);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace nexar::sampledb
