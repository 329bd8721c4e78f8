#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;

// A row of segments of which one is chosen (or none): each segment shows a text or an image; a segment
// showing an image is still named by its text for screen readers.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title;
        QImage image;
    };

    explicit SegmentedControl(const QList<Item>& items, QWidget* parent = nullptr);

    qsizetype numberOfSegments() const { return items_.size(); }
    Item item(qsizetype segment) const { return items_.value(segment); }
    // -1: none.
    int selectedSegmentIndex() const;
    void setSelectedSegmentIndex(int segment);
    // The segment's button, for those who press it.
    QWidget* segmentButton(int segment) const;

signals:
    // The person chose another segment (a click, a key or a reader's toggle), never on a set.
    void valueChanged(int segment);

private:
    QList<Item> items_;
    QButtonGroup* group_;
    bool setting_ = false;
};
