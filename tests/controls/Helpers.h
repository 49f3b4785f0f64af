#pragma once
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>

// A pixel as a Windows colour value (&H00BBGGRR).
inline uint32_t Ole(const QImage& img, int x, int y)
{
    const QRgb c = img.pixel(x, y);
    return uint32_t(qRed(c)) | (uint32_t(qGreen(c)) << 8) | (uint32_t(qBlue(c)) << 16);
}

// A shown, active top-level window, so focus and shortcuts behave as on screen.
struct ActiveWindow {
    QWidget window;
    ActiveWindow()
    {
        window.setGeometry(50, 50, 400, 300);
    }
    void show()
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Moves the cursor far from every window.
inline void ParkCursor() { QCursor::setPos(QPoint(1500, 1200)); }
