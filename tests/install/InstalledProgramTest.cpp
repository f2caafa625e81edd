// The program as installed by `cmake --install` into a scratch prefix (the fixture of these
// tests): what lies where, checked with the system's own tools (readelf, ldd, identify, the
// desktop validators, pkg-config, a CMake project of its own), and the installed program run
// on a desktop of its own.
#include "platform/app/AppInfo.h"
#include "tests/mainwindow/e2e/DesktopSession.h"
#include "tests/mainwindow/e2e/ScreenColours.h"
#include "tests/support/BuiltFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace pixmoor::test {
namespace {

const QString kId = QStringLiteral("com.korrinimaging.TarvikPixmoor");

QString installed(const QString& relative = {}) {
    return QDir::cleanPath(builtFile(PIXMOOR_INSTALLED) + QLatin1Char('/') + relative);
}

struct Finished {
    int code = -1;
    QString output;  // standard output and error
};

// Runs a program with an argument list and extra environment variables.
Finished run(const QString& program, const QStringList& args,
        const QList<std::pair<QString, QString>>& env = {}, int timeoutMs = 120000) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Finished result;
    if (!process.waitForStarted(10000))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        result.output = QString::fromUtf8(process.readAll()) + "\n(timed out)";
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    return result;
}

// The dynamic section entry `tag` (SONAME, RUNPATH...) of an ELF file, by readelf.
QString elfEntry(const QString& file, const QString& tag) {
    const Finished r = run("readelf", {"-d", file});
    const auto match = QRegularExpression("\\(" + tag + "\\)[^\\[]*\\[([^\\]]*)\\]").match(r.output);
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(InstalledProgram, ProgramLibraryTemplatesAndDataLieInThePrefix) {
    const QStringList files{
        "bin/TarvikPixmoor",
        "lib/libqnzmlib.so",
        "lib/libqnzmlib.so.3",
        "include/pixmoor/imagebox/ZimbrelImpl1/ImageBox.h",
        "include/pixmoor/platform/com/Variant.h",
        "lib/cmake/qnzmlib/qnzmlibConfig.cmake",
        "lib/cmake/qnzmlib/qnzmlibConfigVersion.cmake",
        "lib/pkgconfig/qnzmlib.pc",
        "libexec/pixmoor/plugins/Pictorama.template",
        "libexec/pixmoor/plugins/greetings/Fireworks.greeting",
        "libexec/pixmoor/plugins/greetings/Lens.greeting",
        "libexec/pixmoor/plugins/greetings/Ripple.greeting",
        "libexec/pixmoor/plugins/screensavers/Fireworks.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Lens.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Orbleap.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Reflection.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Ripple.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Sleighjump.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Sliding.vxplugin",
        "libexec/pixmoor/plugins/screensavers/Transition.vxplugin",
        "share/pixmoor/help/index.html",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/doc/pixmoor/copyright",
    };
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(installed(file)).isFile()) << file.toStdString();

    // The library carries its SONAME; the program finds it relative to itself, in the prefix.
    const QString library = QFileInfo(installed("lib/libqnzmlib.so")).canonicalFilePath();
    EXPECT_TRUE(QFileInfo(library).fileName().startsWith("libqnzmlib.so.3.")) << library.toStdString();
    EXPECT_EQ(elfEntry(library, "SONAME"), "libqnzmlib.so.3");
    const QString program = installed("bin/TarvikPixmoor");
    EXPECT_EQ(elfEntry(program, "RUNPATH"), "$ORIGIN/../lib");
    const Finished ldd = run("ldd", {program});
    const auto found = QRegularExpression("libqnzmlib\\.so\\.3 => (\\S+)").match(ldd.output);
    ASSERT_TRUE(found.hasMatch()) << ldd.output.toStdString();
    EXPECT_EQ(QDir::cleanPath(found.captured(1)), installed("lib/libqnzmlib.so.3"));

    // No installed program looks for libraries in the build tree, and a template, which the
    // generators copy anywhere, needs no library of the project at all.
    const QString build = builtFile("");
    for (const QString& file : files.filter(QRegularExpression("^(bin|libexec)/"))) {
        EXPECT_FALSE(run("readelf", {"-d", installed(file)}).output.contains(build)) << file.toStdString();
        if (file.startsWith("libexec/")) {
            EXPECT_FALSE(run("ldd", {installed(file)}).output.contains("qnzmlib")) << file.toStdString();
        }
    }

    // The icon at every hicolor size its folder names.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kId + ".png");
        EXPECT_EQ(run("identify", {"-format", "%m %w %h", icon}).output,
                  QStringLiteral("PNG %1 %1").arg(size));
    }
}

TEST(InstalledProgram, DesktopEntryAndAppStreamFilePassTheirValidators) {
    const QString entry = installed("share/applications/" + kId + ".desktop");
    const Finished desktop = run("desktop-file-validate", {entry});
    EXPECT_EQ(desktop.code, 0);
    EXPECT_TRUE(desktop.output.trimmed().isEmpty()) << desktop.output.toStdString();
    // The program takes no files on its command line: the entry offers to open none.
    const QString text = QString::fromUtf8(readAll(entry));
    EXPECT_TRUE(text.contains("\nExec=TarvikPixmoor\n"));
    EXPECT_TRUE(text.contains("\nIcon=" + kId + "\n"));
    EXPECT_FALSE(text.contains("MimeType"));

    const QString metainfo = installed("share/metainfo/" + kId + ".metainfo.xml");
    const Finished appstream = run("appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_EQ(appstream.code, 0) << appstream.output.toStdString();
    // The whole tree: the metainfo file, its desktop entry and its icon agree.
    const Finished tree = run("appstreamcli", {"validate-tree", "--no-net", installed()});
    EXPECT_EQ(tree.code, 0) << tree.output.toStdString();

    // A build that names the maker's site gets its home page and screenshot as web addresses.
    const QString withSite = builtFile(PIXMOOR_INSTALL_TESTS) + "/site/" + kId + ".metainfo.xml";
    const Finished site = run("appstreamcli", {"validate", "--no-net", withSite});
    EXPECT_EQ(site.code, 0) << site.output.toStdString();
    const QString siteText = QString::fromUtf8(readAll(withSite));
    EXPECT_TRUE(siteText.contains("<image>https://www.example.org/pixmoor/screenshots/main-window.png</image>"));
    EXPECT_TRUE(siteText.contains("<url type=\"homepage\">https://www.example.org/pixmoor</url>"));
    // The installed file names a site only when this build does.
    EXPECT_EQ(QString::fromUtf8(readAll(metainfo)).contains("<screenshots>"), *app::kWebSite != '\0');
}

TEST(InstalledProgram, AnotherProjectBuildsAgainstTheInstalledImageBox) {
    ScratchDir scratch;
    // pkg-config names the installed headers and library.
    const QList<std::pair<QString, QString>> pkg{{"PKG_CONFIG_PATH", installed("lib/pkgconfig")}};
    EXPECT_EQ(run("pkg-config", {"--modversion", "qnzmlib"}, pkg).output.trimmed(),
              QStringLiteral("%1.%2.%3").arg(app::kVersionMajor).arg(app::kVersionMinor).arg(app::kVersionRevision));
    const QStringList flags = run("pkg-config", {"--cflags", "--libs", "qnzmlib"}, pkg).output.split(' ', Qt::SkipEmptyParts);
    QStringList ours;
    for (const QString& flag : flags) {
        const QString path = QDir::cleanPath(flag.mid(2));
        if ((flag.startsWith("-I") || flag.startsWith("-L")) && path.startsWith(installed()))
            ours << flag.left(2) + path;
    }
    EXPECT_EQ(ours, (QStringList{"-I" + installed("include/pixmoor"), "-L" + installed("lib")}));
    EXPECT_TRUE(flags.contains("-lqnzmlib")) << flags.join(' ').toStdString();

    // A CMake project finds the package, builds and loads and saves a picture.
    QStringList configure{"-S", builtFile(PIXMOOR_INSTALL_TESTS) + "/consumer", "-B", scratch.file("build"),
                          "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_PREFIX_PATH=" + installed()};
    if (PIXMOOR_TESTS_SANITIZED)  // the installed library needs the sanitizer runtimes too
        configure << "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"
                  << "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined";
    const Finished configured = run("cmake", configure);
    ASSERT_EQ(configured.code, 0) << configured.output.toStdString();
    const Finished built = run("cmake", {"--build", scratch.file("build")}, {}, 300000);
    ASSERT_EQ(built.code, 0) << built.output.toStdString();

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    ASSERT_TRUE(picture.save(scratch.file("in.png")));
    const Finished converted = run(scratch.file("build/convert"), {scratch.file("in.png"), scratch.file("out.tif")},
                              {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_EQ(converted.code, 0) << converted.output.toStdString();
    EXPECT_TRUE(converted.output.contains("64 x 48")) << converted.output.toStdString();
    EXPECT_EQ(run("identify", {"-format", "%m %w %h", scratch.file("out.tif")}).output, "TIFF 64 48");
    EXPECT_EQ(run("convert", {scratch.file("out.tif"), "-format", "%[pixel:p{10,10}]", "info:"}).output,
              "srgb(200,40,40)");
}

// The installed program on a desktop: it lists the pictures folder, opens the Help manual of
// its prefix in the browser (a stand-in for xdg-open records the address) and quits.
TEST(InstalledProgram, ListsAFolderOpensTheHelpManualAndQuits) {
    ScratchDir scratch;
    const QString pictures = scratch.file("home/Pictures");
    QDir().mkpath(pictures);
    const QRgb sea = qRgb(40, 70, 200);
    QImage photo(1200, 800, QImage::Format_RGB32);
    photo.fill(sea);
    ASSERT_TRUE(photo.save(pictures + "/sea.jpg", "JPEG", 90));

    const QString opened = scratch.file("opened.txt");
    QDir().mkpath(scratch.file("bin"));
    writeAll(scratch.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened.toUtf8() + "'\n");
    QFile::setPermissions(scratch.file("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", scratch.file("bin").toUtf8() + ":" + path);
    DesktopSession session(scratch.path());
    qputenv("PATH", path);
    ASSERT_TRUE(session.ready()) << "no X display or window manager could be started";

    QProcess* program = session.start(installed("bin/TarvikPixmoor"));
    const QString window = session.findWindow(QStringLiteral("^Tarvik Pixmoor$"));
    ASSERT_FALSE(window.isEmpty()) << "the installed program's window did not appear";

    // The folder pane (lower left) shows the photo's thumbnail.
    const QString shot = scratch.file("screen.png");
    const QRect folderPane(0, 640, 640, 320);
    QPoint thumbnail;
    QElapsedTimer clock;
    clock.start();
    while (thumbnail.isNull() && clock.elapsed() < 60000) {
        QThread::msleep(500);
        ASSERT_TRUE(session.screenshot(shot));
        thumbnail = findColour(QImage(shot), folderPane, sea, 24);
    }
    EXPECT_FALSE(thumbnail.isNull()) << "no thumbnail of sea.jpg in the folder list";

    // Help > Help Manual: the first item unless the build shows the maker's pages before it.
    session.xdotool({"windowactivate", "--sync", window});
    session.xdotool({"key", "--clearmodifiers", "alt+h"});
    QThread::msleep(500);
    if (*app::kWebSite != '\0')
        session.xdotool({"key", "Down", "Down"});
    session.xdotool({"key", "Return"});
    clock.restart();
    while (!QFileInfo::exists(opened) && clock.elapsed() < 30000)
        QThread::msleep(200);
    const QByteArray recorded = QFileInfo::exists(opened) ? readAll(opened) : QByteArray();
    const QStringList addresses = QString::fromUtf8(recorded).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(addresses.size(), 1) << addresses.join(' ').toStdString();
    const QUrl address(addresses[0]);
    EXPECT_EQ(address.scheme(), "file");
    EXPECT_EQ(address.toLocalFile(), installed("share/pixmoor/help/index.html"));

    session.xdotool({"windowactivate", "--sync", window});
    session.xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_EQ(DesktopSession::waitForExit(program, 60000), 0);
}

}  // namespace
}  // namespace pixmoor::test
