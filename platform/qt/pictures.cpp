/*
 * Supplies pixmaps, icons and cursors for the program's pictures and the system's icons.
 * resourcePixmap decodes the PNG bytes and caches the result, and the cursor and icon functions
 * for pointer handles draw on it. System icons come from the current Qt style through a small
 * table instead. Unknown ids and handles without a picture give an empty result, or the arrow for
 * a cursor.
 */
#include "platform/qt/pictures.h"

#include <array>
#include <map>
#include <utility>

#include <QApplication>
#include <QStyle>

#include "platform/pm/system_pointers.h"

namespace pmqt {

namespace {

struct SystemIcon {
    LONG id;
    QStyle::StandardPixmap pixmap;
    const char* name;
};

constexpr std::array<SystemIcon, 4> kSystemIcons = {{
    {SPTR_ICONINFORMATION, QStyle::SP_MessageBoxInformation, "Information"},
    {SPTR_ICONQUESTION, QStyle::SP_MessageBoxQuestion, "Question"},
    {SPTR_ICONERROR, QStyle::SP_MessageBoxCritical, "Error"},
    {SPTR_ICONWARNING, QStyle::SP_MessageBoxWarning, "Warning"},
}};

const SystemIcon* systemIcon(LONG id)
{
    for (const SystemIcon& icon : kSystemIcons)
        if (icon.id == id)
            return &icon;
    return nullptr;
}

}  // namespace

QPixmap resourcePixmap(const ImageResource& picture, qreal devicePixelRatio)
{
    // The flag is part of the cache key, so both sizes of a picture can be held side by side.
    // Without the larger art, a screen of ratio 2 shares the normal entry.
    const bool twice = devicePixelRatio >= 1.5 && picture.png2x && picture.size2x;
    // Resources live as long as the program; the GUI thread alone uses this.
    static std::map<std::pair<const ImageResource*, bool>, QPixmap> cache;
    auto it = cache.find({&picture, twice});
    if (it == cache.end()) {
        QPixmap pixmap;
        if (twice) {
            pixmap.loadFromData(picture.png2x, static_cast<uint>(picture.size2x), "PNG");
            // Makes art of 64 pixels take up 32 device-independent pixels, the same as the normal
            // picture.
            pixmap.setDevicePixelRatio(2.0);
        } else {
            pixmap.loadFromData(picture.png, static_cast<uint>(picture.size), "PNG");
        }
        // A picture that fails to decode is cached as a null pixmap and is not tried again.
        it = cache.emplace(std::make_pair(&picture, twice), pixmap).first;
    }
    return it->second;
}

QPixmap systemIconPixmap(LONG systemId, int size)
{
    const SystemIcon* icon = systemIcon(systemId);
    if (!icon)
        return {};
    return QApplication::style()->standardIcon(icon->pixmap).pixmap(size, size);
}

QString systemIconName(LONG systemId)
{
    const SystemIcon* icon = systemIcon(systemId);
    return icon ? QString::fromLatin1(icon->name) : QString();
}

QCursor pointerCursor(HPOINTER pointer)
{
    const ImageResource* picture = pointer ? pm::pointerImage(pointer) : nullptr;
    if (!picture)
        return QCursor(Qt::ArrowCursor);
    // Loaded at the default ratio of 1, so that the height is in the same pixels as the hot spot.
    // In a picture 32 pixels high, a hotY of 31 becomes 0, the top row.
    QPixmap pixmap = resourcePixmap(*picture);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    // The hot spot counts from the bottom left, Qt's from the top left.
    return QCursor(pixmap, picture->hotX, pixmap.height() - 1 - picture->hotY);
}

QIcon pointerIcon(HPOINTER pointer)
{
    const ImageResource* picture = pointer ? pm::pointerImage(pointer) : nullptr;
    if (!picture)
        return {};
    QIcon icon(resourcePixmap(*picture));
    // With both sizes in it, the icon can pick the sharper one on a dense screen.
    if (picture->png2x)
        icon.addPixmap(resourcePixmap(*picture, 2.0));
    return icon;
}

}  // namespace pmqt
