/*
 * Turns a kept image name into an image, with the kind choosing the lookup. The template kind
 * takes the theme's image colour at the time of the call.
 */
#include "forms/elements/FmNamedImage.h"

#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

QImage FmNamedImage::resolve() const {
    if (name.isEmpty())
        return {};
    switch (kind) {
    case Kind::Themed:
        return ThemedImage::themedimageNamed(name);
    case Kind::Bundle:
        return ThemedImage::imageNamed(name);
    case Kind::Template:
        return ThemedImage::maskUIImage(ThemedImage::imageNamed(name), Theme::current()->imageColor());
    }
    return {};
}
