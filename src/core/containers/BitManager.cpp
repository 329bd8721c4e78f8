/*
 * Checks each bit number against the real size of the bit array, not the recorded capacity, so
 * setCapacity() never widens the valid range. The list overloads go through the single-bit ones: a
 * number out of range is skipped and the rest still apply, and a null list does nothing.
 */
#include "core/containers/BitManager.h"

BitManager::BitManager(quint32 capacity) : bits_(qsizetype(capacity)), capacity_(capacity) {}

BitManager BitManager::createButtonVector(const quint32* buttons, quint32 length) {
    BitManager set(ButtonCount);
    set.setBit(buttons, length);
    return set;
}

void BitManager::setBit(quint32 bit) {
    if (bit < quint32(bits_.size()))
        bits_.setBit(qsizetype(bit));
}

void BitManager::setBit(const quint32* bits, quint32 length) {
    if (!bits)
        return;
    for (quint32 i = 0; i < length; ++i)
        setBit(bits[i]);
}

void BitManager::resetBit(quint32 bit) {
    if (bit < quint32(bits_.size()))
        bits_.clearBit(qsizetype(bit));
}

void BitManager::resetBit(const quint32* bits, quint32 length) {
    if (!bits)
        return;
    for (quint32 i = 0; i < length; ++i)
        resetBit(bits[i]);
}

bool BitManager::getBit(quint32 bit) const {
    return bit < quint32(bits_.size()) && bits_.testBit(qsizetype(bit));
}
