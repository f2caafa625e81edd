#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>

// The web album's pictures carried by the program (resources of type "ALBUM": GIF files by
// their upper-case names).
namespace pixmoor::AlbumResources {

// Page and thumbnail-container background pictures by option index 0 to 4.
inline constexpr std::array<const char*, 5> kPagePictures = {
    "VIOLET_BG.GIF", "RED_BG.GIF", "GREEN_BG.GIF", "GREY_BG.GIF", "YELLOW_BG.GIF"};
inline constexpr std::array<const char*, 5> kCellPictures = {
    "BLUE_CELL.GIF", "RED_CELL.GIF", "GREEN_CELL.GIF", "BLACK_CELL.GIF", "ORANGE_CELL.GIF"};
// The navigation pictures in the order the album writes them.
inline constexpr std::array<const char*, 5> kNavigationPictures = {
    "FIRST.GIF", "NEXT.GIF", "LAST.GIF", "PREVIOUS.GIF", "HOME.GIF"};

// The data of a resource; empty when the program carries none of that name.
QByteArray fncResourceData(const QString& name);
// The resource as a picture (null when missing).
QImage fncPicture(const QString& name);

}  // namespace pixmoor::AlbumResources
