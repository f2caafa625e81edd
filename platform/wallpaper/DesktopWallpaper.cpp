/*
 * Sets the desktop picture by running the command-line tool that suits the session: gsettings,
 * xfconf-query, dbus-send or feh. setWallpaper checks the style, settles on a desktop and hands
 * over to one of the run methods, which start their programs through runStep. An empty string
 * means success all the way up; otherwise the text says what failed and, except for an unknown
 * style, where the picture was saved. Callers reach the shared backend through desktopWallpaper(),
 * and setDesktopWallpaper() can put another in its place.
 */
#include "platform/wallpaper/DesktopWallpaper.h"

#include <QUrl>

#include <array>

namespace pixmoor::wallpaper {

namespace {

// The names of a style in each desktop's settings.
struct StyleNames {
    const char* gsettings;  // picture-options
    int xfce;               // image-style
    int plasma;             // FillMode of the image wallpaper
    const char* feh;        // feh's option
};
// Indexed by WallpaperStyle.
constexpr std::array<StyleNames, 3> kStyleNames = {{
    {"wallpaper", 2, 3, "--bg-tile"},
    {"centered", 1, 6, "--bg-center"},
    {"stretched", 3, 0, "--bg-scale"},
}};

// The desktops set through gsettings: schema, picture key (a URI or a plain path), and a
// second picture key of the dark style, set when the schema has it.
struct GSettingsDesktop {
    Desktop desktop;
    const char* schema;
    const char* pictureKey;
    bool uri;
    const char* darkPictureKey;
};
constexpr GSettingsDesktop kGSettingsDesktops[] = {
    {Desktop::Gnome, "org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark"},
    {Desktop::Cinnamon, "org.cinnamon.desktop.background", "picture-uri", true, nullptr},
    {Desktop::Mate, "org.mate.background", "picture-filename", false, nullptr},
};

// XDG_CURRENT_DESKTOP entries, lower case.
constexpr struct {
    const char* name;
    Desktop desktop;
} kDesktopNames[] = {
    {"gnome", Desktop::Gnome},       {"unity", Desktop::Gnome}, {"x-cinnamon", Desktop::Cinnamon},
    {"cinnamon", Desktop::Cinnamon}, {"mate", Desktop::Mate},   {"xfce", Desktop::Xfce},
    {"kde", Desktop::Plasma},
};

const QString kXfconfChannel = QStringLiteral("xfce4-desktop");
const QString kXfconfImageKey = QStringLiteral("last-image");
const QString kXfconfDefaultImage =
    QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image");

// Starts with a line break because it is appended to a finished message.
QString savedAs(const QString& path) {
    return QStringLiteral("\r\nThe picture was saved as:\r\n") + path;
}

QString currentDesktopName() {
    const QString name = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return name.isEmpty() ? QStringLiteral("no desktop named") : name;
}

Desktop desktopOfSession() {
    return fncDesktopFromEnvironment(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                     qEnvironmentVariable("DISPLAY"),
                                     qEnvironmentVariable("WAYLAND_DISPLAY"));
}

// The script that gives every Plasma desktop the picture with a fill mode.
QString plasmaScript(const QString& path, int fillMode) {
    // writeConfig writes to the group selected at that moment, so the plugin and
    // currentConfigGroup are set before the two values. The place for the picture has no quotes
    // around it because fncJsonString supplies them.
    return QStringLiteral(
               "var all = desktops();"
               "for (var i = 0; i < all.length; i++) {"
               "var d = all[i];"
               "d.wallpaperPlugin = \"org.kde.image\";"
               "d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");"
               "d.writeConfig(\"Image\", %1);"
               "d.writeConfig(\"FillMode\", %2);"
               "}")
        .arg(fncJsonString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)))
        .arg(fillMode);
}

}  // namespace

// The entries are tried in order and the first known one wins: "ubuntu:GNOME" skips the unknown
// "ubuntu" and gives Gnome. A known name settles the matter before the display variables are
// looked at.
Desktop fncDesktopFromEnvironment(const QString& currentDesktop, const QString& x11Display,
                                  const QString& waylandDisplay) {
    const QStringList entries = currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        for (const auto& known : kDesktopNames)
            if (entry.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
                return known.desktop;
    // An X11 session with no desktop named, or one this layer does not know (LXQt, LXDE, a
    // bare window manager): feh draws the root window's picture there.
    if (!x11Display.isEmpty() && waylandDisplay.isEmpty())
        return Desktop::PlainX11;
    // A Wayland session often sets DISPLAY as well, for X11 programs, so DISPLAY alone does not
    // prove an X11 session. With both variables set and no known name, the answer is Unsupported.
    return Desktop::Unsupported;
}

// gsettings parses the value it is given as GVariant text, so a string must carry its own quotes.
// The text it's becomes 'it\'s'.
QString fncGVariantString(const QString& text) {
    QString literal = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\'')
            literal += u'\\';
        literal += c;
    }
    return literal + u'\'';
}

QString fncJsonString(const QString& text) {
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            literal.append(u'\\').append(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            literal += c;
    }
    return literal + u'"';
}

DesktopWallpaperPrograms::DesktopWallpaperPrograms(ProcessRunner& runner,
                                                   std::optional<Desktop> desktop)
    : runner_(runner), desktop_(desktop) {}

QString DesktopWallpaperPrograms::setWallpaper(const QString& picturePath, WallpaperStyle style) {
    // The run methods use the style as an index into kStyleNames, so a value outside the range has
    // to be refused before any of them is called.
    if (style < wsTile || style > wsStretch)
        return QStringLiteral("Unknown wallpaper style %1.").arg(int(style));
    // With no desktop given to the constructor, the environment is read again on each call.
    const Desktop desktop = desktop_ ? *desktop_ : desktopOfSession();
    switch (desktop) {
        case Desktop::Gnome:
        case Desktop::Cinnamon:
        case Desktop::Mate:
            return runGSettings(desktop, picturePath, style);
        case Desktop::Xfce:
            return runXfconf(picturePath, style);
        case Desktop::Plasma:
            return runPlasma(picturePath, style);
        case Desktop::PlainX11:
            return runFeh(picturePath, style);
        case Desktop::Unsupported:
            break;
    }
    return QStringLiteral(
               "The desktop wallpaper cannot be set on this desktop (%1): it is none "
               "of GNOME, Cinnamon, MATE, Xfce or Plasma, and no X11 session either.")
               .arg(currentDesktopName()) +
           savedAs(picturePath);
}

// Runs one program and returns an empty string when it started and exited with 0. On failure the
// runner's own error text is preferred, and the exit code is named only when that text is empty.
QString DesktopWallpaperPrograms::runStep(const QString& program, const QStringList& arguments,
                                          const QString& path, ProcessResult* result) {
    ProcessResult run = runner_.run(program, arguments);
    QString message;
    if (!run.started)
        message = QStringLiteral("The desktop wallpaper was not set: %1 could not be started (%2).")
                      .arg(program, run.errorText);
    else if (run.exitCode != 0)
        message = QStringLiteral("The desktop wallpaper was not set: %1 failed (%2).")
                      .arg(program, run.errorText.isEmpty()
                                        ? QStringLiteral("exit code %1").arg(run.exitCode)
                                        : run.errorText);
    // Handed over on failure too, so a caller can tell a program that did not start from one that
    // failed. The move comes after the message is built, since the message reads run.
    if (result)
        *result = std::move(run);
    return message.isEmpty() ? message : message + savedAs(path);
}

// Finds the desktop's row and sets the style first, then the picture; a failed step stops the ones
// after it.
QString DesktopWallpaperPrograms::runGSettings(Desktop desktop, const QString& path,
                                               WallpaperStyle style) {
    const QString program = QStringLiteral("gsettings");
    for (const GSettingsDesktop& d : kGSettingsDesktops) {
        if (d.desktop != desktop)
            continue;
        const QString schema = QLatin1String(d.schema);
        const QString picture = fncGVariantString(
            d.uri ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path);
        QString message = runStep(program,
                                  {"set", schema, "picture-options",
                                   fncGVariantString(QLatin1String(kStyleNames[style].gsettings))},
                                  path);
        if (message.isEmpty())
            message = runStep(program, {"set", schema, QLatin1String(d.pictureKey), picture}, path);
        // The dark style's picture exists in newer schemas only: older ones refuse the key.
        if (message.isEmpty() && d.darkPictureKey)
            runStep(program, {"set", schema, QLatin1String(d.darkPictureKey), picture}, path);
        return message;
    }
    // setWallpaper passes only Gnome, Cinnamon and Mate, and each has a row, so for them the loop
    // has already returned.
    return QString();
}

// Lists the channel's properties to find the pictures in use, then sets a style and a picture for
// each. The first failure ends the work, and backdrops set before it keep the new picture.
QString DesktopWallpaperPrograms::runXfconf(const QString& path, WallpaperStyle style) {
    const QString program = QStringLiteral("xfconf-query");
    ProcessResult listing;
    QString message = runStep(program, {"-c", kXfconfChannel, "-l"}, path, &listing);
    // Only a failed start ends the method here. If the listing merely exits with an error, the
    // work goes on with whatever it printed, and the loop below replaces the message.
    if (!listing.started)
        return message;
    // Every monitor and workspace that has a picture gets the new one.
    QStringList images;
    for (const QByteArray& line : listing.output.split('\n')) {
        const QString property = QString::fromUtf8(line).trimmed();
        if (property.startsWith(u'/') && property.endsWith(u'/' + kXfconfImageKey))
            images << property;
    }
    // With no picture listed, the default property is used; -n together with -t lets xfconf-query
    // create it.
    if (images.isEmpty())
        images << kXfconfDefaultImage;
    for (const QString& image : images) {
        // The style property sits beside the picture's:
        // /backdrop/screen0/monitor0/workspace0/last-image loses its last ten characters and ends
        // in image-style instead.
        const QString styleProperty = image.chopped(kXfconfImageKey.size()) + "image-style";
        message = runStep(program,
                          {"-c", kXfconfChannel, "-p", styleProperty, "-n", "-t", "int", "-s",
                           QString::number(kStyleNames[style].xfce)},
                          path);
        if (message.isEmpty())
            message = runStep(program,
                              {"-c", kXfconfChannel, "-p", image, "-n", "-t", "string", "-s", path},
                              path);
        if (!message.isEmpty())
            return message;
    }
    return QString();
}

// Plasma is changed by a script sent to its shell over the session bus. With --print-reply,
// dbus-send waits for the answer, so an error reply shows up as a failed exit in runStep.
QString DesktopWallpaperPrograms::runPlasma(const QString& path, WallpaperStyle style) {
    return runStep(
        QStringLiteral("dbus-send"),
        {"--session", "--print-reply", "--type=method_call", "--dest=org.kde.plasmashell",
         "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
         "string:" + plasmaScript(path, kStyleNames[style].plasma)},
        path);
}

QString DesktopWallpaperPrograms::runFeh(const QString& path, WallpaperStyle style) {
    const QString program = QStringLiteral("feh");
    ProcessResult run;
    const QString message =
        runStep(program, {QLatin1String(kStyleNames[style].feh), path}, path, &run);
    // A feh that started has either succeeded or left the usual message from runStep. Only a
    // failed start gets the longer text below.
    if (run.started)
        return message;
    // Without feh nothing on this desktop takes the picture: say what would.
    return QStringLiteral("The desktop wallpaper cannot be set on this desktop (%1): it is set "
                          "with feh there, and feh could not be started (%2). Install feh to "
                          "set the wallpaper here.")
               .arg(currentDesktopName(), run.errorText) +
           savedAs(path);
}

namespace {

// Holds the replacement backend, null while the default one is in use.
std::unique_ptr<DesktopWallpaper>& backendOverride() {
    static std::unique_ptr<DesktopWallpaper> backend;
    return backend;
}

}  // namespace

// The reference to a replacement is good only while that backend stays alive, so fetch it again
// after setDesktopWallpaper() instead of keeping it.
DesktopWallpaper& desktopWallpaper() {
    if (backendOverride())
        return *backendOverride();
    // Declared before programs, which is built from it; statics are destroyed in reverse order, so
    // the runner outlasts it.
    static SystemProcessRunner runner;
    static DesktopWallpaperPrograms programs(runner);
    return programs;
}

// Installs the backend and gives the caller ownership of the one it replaces, or null if there was
// none. Passing null brings back the default programs.
std::unique_ptr<DesktopWallpaper> setDesktopWallpaper(std::unique_ptr<DesktopWallpaper> backend) {
    std::swap(backend, backendOverride());
    return backend;
}

}  // namespace pixmoor::wallpaper
