#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Pictures a test writes for a person to review, next to its own test binary. Inline on purpose: the
// folder is the including test program's, which QtTest defines per program.

inline QString reviewPicturePath(const QString& fileName) {
    return QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(fileName);
}

// Waits until no visible widget of the window is still fading in or out.
inline bool waitUntilNothingFades(const QWidget* window, int timeoutMs) {
    return QTest::qWaitFor(
        [window] {
            for (const QWidget* widget : window->findChildren<QWidget*>())
                if (widget->isVisible() && qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
                    return false;
            return true;
        },
        timeoutMs);
}

// Lets posted layout land, then writes the widget's picture; returns the picture as grabbed.
inline QImage writeReviewPicture(QWidget* widget, const QString& fileName) {
    QCoreApplication::processEvents();
    const QImage picture = widget->grab().toImage();
    const QString path = reviewPicturePath(fileName);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    return picture;
}

// Lets posted layout land, writes the widget's picture, reads it back and checks that it has the widget's
// size and that something was drawn: more than `moreColoursThan` colours among pixels `step` apart.
// Returns the picture as read; a null one when it could not be written.
inline QImage writeCheckedReviewPicture(QWidget* widget, const QString& fileName, int step = 5,
                                        int moreColoursThan = 8) {
    QCoreApplication::processEvents();
    const QString path = reviewPicturePath(fileName);
    if (!widget->grab().toImage().save(path)) {
        ADD_FAILURE() << "could not write " << path.toStdString();
        return {};
    }
    const QImage read(path);
    EXPECT_EQ(read.size(), widget->size()) << path.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < read.height(); y += step)
        for (int x = 0; x < read.width(); x += step)
            colours.insert(read.pixel(x, y));
    EXPECT_GT(colours.size(), moreColoursThan) << path.toStdString();
    return read;
}
