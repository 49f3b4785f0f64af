#pragma once
#include <QImage>
#include <QRect>

// How many pixels of the region are dark (text, lines), for screenshots that
// must show something drawn there.
inline int DarkPixels(const QImage& img, const QRect& region)
{
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(img.pixel(x, y)) < 90) ++n;
    return n;
}
