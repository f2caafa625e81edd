#pragma once

#include "platform/wallpaper/ProcessRunner.h"

#include <QString>

#include <memory>
#include <optional>

// The desktop wallpaper of the user's session: the picture and how it fills the screen, set
// through the running desktop's own settings program.
namespace pixmoor::wallpaper {

// How the picture fills the screen: the style codes of the wallpaper commands.
enum WallpaperStyle : int { wsTile = 0, wsCentre = 1, wsStretch = 2 };

// The desktops whose wallpaper can be set, and the settings program of each: gsettings
// (GNOME, Cinnamon, MATE), xfconf-query (Xfce), Plasma's scripting call over D-Bus
// (dbus-send), feh on any other X11 display.
enum class Desktop { Unsupported, Gnome, Cinnamon, Mate, Xfce, Plasma, PlainX11 };

// The desktop of the session: the first entry of XDG_CURRENT_DESKTOP (a ":"-separated list,
// any letter case) that names a known desktop; otherwise (no desktop named, or one of no
// known kind) plain X11 when an X display is set and no Wayland display.
Desktop fncDesktopFromEnvironment(const QString& currentDesktop, const QString& x11Display,
                                  const QString& waylandDisplay);

// Sets the desktop wallpaper to a picture file.
class DesktopWallpaper {
public:
    virtual ~DesktopWallpaper() = default;
    // "" when the wallpaper was set; otherwise the message that tells the user why not.
    virtual QString setWallpaper(const QString& picturePath, WallpaperStyle style) = 0;
};

// The backend over the desktops' settings programs, each run with an argument list.
class DesktopWallpaperPrograms : public DesktopWallpaper {
public:
    // `desktop`: the desktop to set; without one it is chosen from the environment at each
    // call.
    explicit DesktopWallpaperPrograms(ProcessRunner& runner,
                                      std::optional<Desktop> desktop = std::nullopt);

    QString setWallpaper(const QString& picturePath, WallpaperStyle style) override;

private:
    QString runGSettings(Desktop desktop, const QString& path, WallpaperStyle style);
    QString runXfconf(const QString& path, WallpaperStyle style);
    QString runPlasma(const QString& path, WallpaperStyle style);
    QString runFeh(const QString& path, WallpaperStyle style);
    // Runs one program; "" when it ran and succeeded, else the message for `path`.
    QString runStep(const QString& program, const QStringList& arguments, const QString& path,
                    ProcessResult* result = nullptr);

    ProcessRunner& runner_;
    std::optional<Desktop> desktop_;
};

// The text of a GVariant string literal holding `text` (single-quoted, "\" and "'" escaped):
// what gsettings reads back as exactly that text.
QString fncGVariantString(const QString& text);
// The text of a JSON (and JavaScript) string literal holding `text`.
QString fncJsonString(const QString& text);

// The program's backend: the desktops' programs on the real system until a test sets another.
DesktopWallpaper& desktopWallpaper();
// Replaces the backend and returns the one in place before (nullptr for the default);
// nullptr restores the default.
std::unique_ptr<DesktopWallpaper> setDesktopWallpaper(std::unique_ptr<DesktopWallpaper> backend);

}  // namespace pixmoor::wallpaper
