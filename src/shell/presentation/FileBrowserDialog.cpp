/*
 * Pairs the raw delegate pointer with a QPointer and a flag, which tell a destroyed QObject
 * delegate from one that never was a QObject.
 */
#include "shell/presentation/FileBrowserDialog.h"

#include <QObject>

FileBrowserProtocol* FileBrowserDialog::fileBrowserDelegate() const {
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    return delegate_;
}

void FileBrowserDialog::setFileBrowserDelegate(FileBrowserProtocol* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}
