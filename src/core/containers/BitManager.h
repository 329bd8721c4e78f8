#pragma once

#include <QBitArray>
#include <QtGlobal>

// A fixed-size set of bit numbers; a screen's toolbar buttons are one of 45 bits. Bits at or above the
// size are outside the set: setting or clearing them does nothing and they read as clear.
class BitManager {
public:
    static constexpr quint32 ButtonCount = 45;

    explicit BitManager(quint32 capacity = 0);

    // A button set of 45 bits with the listed buttons on.
    static BitManager createButtonVector(const quint32* buttons, quint32 length);

    void setBit(quint32 bit);
    void setBit(const quint32* bits, quint32 length);
    void resetBit(quint32 bit);
    void resetBit(const quint32* bits, quint32 length);
    bool getBit(quint32 bit) const;

    // The recorded count; changing it does not resize the set.
    quint32 capacity() const { return capacity_; }
    void setCapacity(quint32 capacity) { capacity_ = capacity; }

    const QBitArray& bitVectorRef() const { return bits_; }

private:
    QBitArray bits_;
    quint32 capacity_;
};
