/*
 * Checks how a picture path and style become the commands that set the wallpaper on each kind of
 * desktop. Most tests swap in a runner that records program and arguments and returns a prepared
 * result, so nothing on the machine changes and the exact order of calls can be compared. Two
 * tests use the real runner: one shows that arguments reach a program without a shell, the other
 * writes through gsettings into a scratch directory and reads the values back. An empty message
 * from setWallpaper means success.
 */
#include "platform/wallpaper/DesktopWallpaper.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <functional>
#include <vector>

using namespace pixmoor;
using namespace pixmoor::wallpaper;

namespace {

// A path that a shell would split, unquote and run a command from.
const QString kHostilePath = QStringLiteral("/home/u/My Docs/it's \"a\" $(touch x).bmp");

// Records every run; each run succeeds unless `answer` says otherwise.
struct RecordingRunner : ProcessRunner {
    std::vector<QStringList> runs;  // program, then its arguments
    // Left empty, this makes each run succeed with no output.
    std::function<ProcessResult(const QStringList&)> answer;

    ProcessResult run(const QString& program, const QStringList& arguments) override {
        // The run is stored before it is answered, so refused runs are counted too.
        runs.push_back(QStringList{program} + arguments);
        if (answer)
            return answer(runs.back());
        // A result has to be marked as started explicitly. The test for a missing program relies
        // on a result where this was left out.
        ProcessResult ok;
        ok.started = true;
        ok.exitCode = 0;
        return ok;
    }
};

std::vector<QStringList> runsFor(Desktop desktop, WallpaperStyle style,
                                 const QString& path = kHostilePath) {
    RecordingRunner runner;
    DesktopWallpaperPrograms backend(runner, desktop);
    // Any message fails the calling test here, so callers only compare the recorded runs.
    EXPECT_EQ(backend.setWallpaper(path, style), "");
    return runner.runs;
}

// Sets an environment variable for one test and restores it after.
class ScopedEnv {
public:
    // The old value is read in the initialiser list, before qputenv overwrites it.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so had_
        // decides between restoring and removing.
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. String literals do.
    const char* name_;
    bool had_;
    QByteArray saved_;
};

}  // namespace

TEST(DesktopWallpaper, DesktopIsChosenFromTheSession) {
    struct Case {
        const char* current;
        const char* display;
        const char* wayland;
        Desktop desktop;
    };
    // The desktop name can be a list split by colons, and one known entry is enough:
    // "Budgie:GNOME" counts as GNOME. Known names win whatever the display variables say. Without
    // one, an X11 display is used only when no Wayland display is set, so ":0" together with
    // "wayland-0" is unsupported.
    const Case cases[] = {
        {"ubuntu:GNOME", "", "wayland-0", Desktop::Gnome},
        {"Unity", ":0", "", Desktop::Gnome},
        {"X-Cinnamon", ":0", "", Desktop::Cinnamon},
        {"MATE", ":0", "", Desktop::Mate},
        {"XFCE", ":0", "", Desktop::Xfce},
        {"KDE", "", "wayland-0", Desktop::Plasma},
        {"Budgie:GNOME", ":0", "", Desktop::Gnome},
        {"", ":0", "", Desktop::PlainX11},
        {"", ":0", "wayland-0", Desktop::Unsupported},
        {"", "", "", Desktop::Unsupported},
        // X11 desktops of no known kind get feh; a Wayland one of no known kind gets nothing.
        {"LXQt", ":0", "", Desktop::PlainX11},
        {"LXDE", ":0.0", "", Desktop::PlainX11},
        {"i3", ":1", "", Desktop::PlainX11},
        {"sway", "", "wayland-1", Desktop::Unsupported},
        {"LXQt", ":0", "wayland-0", Desktop::Unsupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fncDesktopFromEnvironment(c.current, c.display, c.wayland), c.desktop)
            << c.current << " " << c.display << " " << c.wayland;
}

TEST(DesktopWallpaper, EachDesktopGetsItsProgramAndArgumentsPerStyle) {
    // Two layers of quoting: the URI turns blanks into %20 and double quotes into %22 but keeps
    // the apostrophe, which then needs a backslash inside the single-quoted gsettings value.
    const QString gnomeUri = "'file:///home/u/My%20Docs/it\\'s%20%22a%22%20$(touch%20x).bmp'";
    const QString schema = "org.gnome.desktop.background";
    // Both arrays are indexed by the style's number: 0 tiles, 1 centres and 2 stretches.
    const char* options[] = {"'wallpaper'", "'centered'", "'stretched'"};
    const char* feh[] = {"--bg-tile", "--bg-center", "--bg-scale"};
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        const auto s = WallpaperStyle(style);
        // The option is set before the picture, so a refused option leaves the old picture in
        // place. GNOME also has a separate key for the dark picture.
        EXPECT_EQ(runsFor(Desktop::Gnome, s),
                  (std::vector<QStringList>{
                      {"gsettings", "set", schema, "picture-options", options[style]},
                      {"gsettings", "set", schema, "picture-uri", gnomeUri},
                      {"gsettings", "set", schema, "picture-uri-dark", gnomeUri}}));
        EXPECT_EQ(runsFor(Desktop::Cinnamon, s),
                  (std::vector<QStringList>{{"gsettings", "set", "org.cinnamon.desktop.background",
                                             "picture-options", options[style]},
                                            {"gsettings", "set", "org.cinnamon.desktop.background",
                                             "picture-uri", gnomeUri}}));
        // MATE takes a plain file name instead of a URI, so blanks and double quotes stay as they
        // are and only the apostrophe is escaped.
        EXPECT_EQ(
            runsFor(Desktop::Mate, s),
            (std::vector<QStringList>{
                {"gsettings", "set", "org.mate.background", "picture-options", options[style]},
                {"gsettings", "set", "org.mate.background", "picture-filename",
                 "'/home/u/My Docs/it\\'s \"a\" $(touch x).bmp'"}}));
        // feh gets the path as one untouched argument, since neither a shell nor a settings parser
        // reads it.
        EXPECT_EQ(runsFor(Desktop::PlainX11, s),
                  (std::vector<QStringList>{{"feh", feh[style], kHostilePath}}));
    }
}

TEST(DesktopWallpaper, XfceSetsEveryMonitorThatHasAPicture) {
    RecordingRunner runner;
    runner.answer = [](const QStringList& run) {
        ProcessResult result;
        result.started = true;
        result.exitCode = 0;
        // Only the listing call gets output. HDMI-1 shows up under two properties but must be set
        // once, and the desktop-icons line must be ignored.
        if (run.contains("-l"))
            result.output =
                "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                "/desktop-icons/style\n";
        return result;
    };
    DesktopWallpaperPrograms backend(runner, Desktop::Xfce);
    EXPECT_EQ(backend.setWallpaper(kHostilePath, wsStretch), "");
    const QString hdmi = "/backdrop/screen0/monitorHDMI-1/workspace0/";
    const QString edp = "/backdrop/screen0/monitoreDP-1/workspace0/";
    const QStringList q = {"xfconf-query", "-c", "xfce4-desktop"};
    // The listing comes first because it tells which monitors to set. For each one the style goes
    // before the picture, and -n with -t lets xfconf-query create a property that does not exist
    // yet.
    EXPECT_EQ(
        runner.runs,
        (std::vector<QStringList>{
            q + QStringList{"-l"},
            q + QStringList{"-p", hdmi + "image-style", "-n", "-t", "int", "-s", "3"},
            q + QStringList{"-p", hdmi + "last-image", "-n", "-t", "string", "-s", kHostilePath},
            q + QStringList{"-p", edp + "image-style", "-n", "-t", "int", "-s", "3"},
            q + QStringList{"-p", edp + "last-image", "-n", "-t", "string", "-s", kHostilePath}}));

    // A channel without pictures yet: the first monitor's are created.
    RecordingRunner empty;
    DesktopWallpaperPrograms fresh(empty, Desktop::Xfce);
    EXPECT_EQ(fresh.setWallpaper("/p.bmp", wsTile), "");
    ASSERT_EQ(empty.runs.size(), 3u);
    // mid(3) skips the program name, -c and the channel. Tiling is 2 here, while stretching was 3
    // above.
    EXPECT_EQ(empty.runs[1].mid(3),
              (QStringList{"-p", "/backdrop/screen0/monitor0/workspace0/image-style", "-n", "-t",
                           "int", "-s", "2"}));
    EXPECT_EQ(empty.runs[2].last(), "/p.bmp");
}

TEST(DesktopWallpaper, PlasmaScriptHoldsThePathAsAJsonString) {
    for (int style = 0; style < 3; ++style) {
        const auto runs = runsFor(Desktop::Plasma, WallpaperStyle(style));
        ASSERT_EQ(runs.size(), 1u);
        const QStringList& run = runs[0];
        ASSERT_EQ(run.size(), 8);
        EXPECT_EQ(run.mid(0, 7),
                  (QStringList{"dbus-send", "--session", "--print-reply", "--type=method_call",
                               "--dest=org.kde.plasmashell", "/PlasmaShell",
                               "org.kde.PlasmaShell.evaluateScript"}));
        const QString script = run[7];
        // dbus-send needs the type prefix "string:" before the script text.
        ASSERT_TRUE(script.startsWith("string:var all = desktops();"));
        EXPECT_TRUE(
            script.contains("d.writeConfig(\"Image\", "
                            "\"file:///home/u/My%20Docs/it's%20%22a%22%20$(touch%20x).bmp\");"))
            << script.toStdString();
        // Plasma has its own fill numbers, again indexed by style: tile is 3, centre 6 and stretch
        // 0.
        const char* fill[] = {"3", "6", "0"};
        EXPECT_TRUE(script.contains(QString("d.writeConfig(\"FillMode\", %1);").arg(fill[style])));
    }
    EXPECT_EQ(fncJsonString("a\"b\\c\nd\u2028"), "\"a\\\"b\\\\c\\u000ad\\u2028\"");
}

TEST(DesktopWallpaper, FailuresGiveAMessageWithThePicturePath) {
    RecordingRunner missing;
    // started keeps its default here, which stands for a program that could not be launched.
    missing.answer = [](const QStringList&) {
        ProcessResult result;
        result.errorText = "No such file or directory";
        return result;
    };
    QString message =
        DesktopWallpaperPrograms(missing, Desktop::PlainX11).setWallpaper("/p.bmp", wsTile);
    EXPECT_TRUE(message.startsWith("The desktop wallpaper cannot be set on this desktop"));
    EXPECT_TRUE(message.contains("feh could not be started (No such file or directory)"));
    EXPECT_TRUE(message.contains("Install feh"));
    EXPECT_TRUE(message.endsWith("\r\n/p.bmp"));

    RecordingRunner refused;
    refused.answer = [](const QStringList& run) {
        ProcessResult result;
        result.started = true;
        // Only the option call fails. The single recorded run then shows that the backend stops at
        // the first refusal and never sets the picture.
        result.exitCode = run.contains("picture-options") ? 1 : 0;
        result.errorText = result.exitCode ? "No such schema" : "";
        return result;
    };
    message = DesktopWallpaperPrograms(refused, Desktop::Mate).setWallpaper("/p.bmp", wsCentre);
    EXPECT_TRUE(message.contains("gsettings failed (No such schema)"));
    EXPECT_EQ(refused.runs.size(), 1u);

    // The dark picture key is missing from older GNOME schemas: its refusal is not a failure.
    RecordingRunner oldGnome;
    oldGnome.answer = [](const QStringList& run) {
        ProcessResult result;
        result.started = true;
        result.exitCode = run.contains("picture-uri-dark") ? 1 : 0;
        return result;
    };
    EXPECT_EQ(DesktopWallpaperPrograms(oldGnome, Desktop::Gnome).setWallpaper("/p.bmp", wsTile),
              "");

    RecordingRunner none;
    message = DesktopWallpaperPrograms(none, Desktop::Unsupported).setWallpaper("/p.bmp", wsTile);
    EXPECT_TRUE(message.startsWith("The desktop wallpaper cannot be set on this desktop"));
    // An unsupported desktop is reported without trying any program.
    EXPECT_TRUE(none.runs.empty());
    // Styles run from 0 to 2, so 3 is turned down before any run, even on a supported desktop.
    EXPECT_NE(
        DesktopWallpaperPrograms(none, Desktop::Gnome).setWallpaper("/p.bmp", WallpaperStyle(3)),
        "");
    EXPECT_TRUE(none.runs.empty());
}

TEST(DesktopWallpaper, SystemRunnerPassesArgumentsUnchangedWithoutAShell) {
    test::ScratchDir dir;
    const QString trap = dir.file("ran");
    // A shell would run the touch commands and create the trap file. Plain splitting would show
    // too, because printf repeats %s for each extra argument and the blanks between words would be
    // lost.
    const QString argument = "a b 'c' \"d\" $(touch " + trap + ") ; touch " + trap;
    SystemProcessRunner runner;
    ProcessResult result = runner.run("printf", {"%s", argument});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(result.output), argument);
    EXPECT_FALSE(QFileInfo::exists(trap));

    // A program that starts and then fails is reported by its exit code. The line end written by
    // echo is removed from the error text.
    result = runner.run("sh", {"-c", "echo oops >&2; exit 3"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.errorText, "oops");

    // Here there is no exit code to judge by: started stays false and the error text must say
    // something.
    result = runner.run("pixmoor-no-such-program", {});
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.errorText.isEmpty());
}

TEST(DesktopWallpaper, RealGsettingsReadsTheUriAndOptionBack) {
    test::ScratchDir dir;
    // Child processes inherit these variables, so gsettings stores its values in a file under the
    // scratch directory and the user's own settings stay untouched. Both must be set before the
    // first run.
    ScopedEnv backend("GSETTINGS_BACKEND", "keyfile");
    ScopedEnv config("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString path = dir.file("My Docs/it's \"a\" $(touch x).bmp");
    SystemProcessRunner runner;
    DesktopWallpaperPrograms gnome(runner, Desktop::Gnome);
    // gsettings prints a string as a GVariant literal, in single or double quotes.
    const auto read = [](const char* key) {
        QByteArray out;
        EXPECT_EQ(test::runProgram("gsettings", {"get", "org.gnome.desktop.background", key}, &out),
                  0);
        QString text = QString::fromUtf8(out.trimmed());
        // Drops the outer quotes, whichever kind was printed. The replacements below then undo the
        // backslash before an inner quote.
        text = text.mid(1, text.size() - 2);
        return text.replace("\\'", "'").replace("\\\"", "\"");
    };
    const struct {
        WallpaperStyle style;
        const char* option;
    } cases[] = {{wsStretch, "stretched"}, {wsCentre, "centered"}, {wsTile, "wallpaper"}};
    // Each style differs from the one before, so an option left over from the previous round would
    // be noticed.
    for (const auto& c : cases) {
        ASSERT_EQ(gnome.setWallpaper(path, c.style), "");
        EXPECT_EQ(read("picture-options"), c.option);
        // toLocalFile decodes the percent signs, so getting the same path back shows that both the
        // URI encoding and the gsettings quoting can be reversed.
        EXPECT_EQ(QUrl(read("picture-uri")).toLocalFile(), path);
        EXPECT_EQ(QUrl(read("picture-uri-dark")).toLocalFile(), path);
    }
    // The file's presence shows that the values went to the scratch directory and not to another
    // settings store.
    EXPECT_TRUE(QFileInfo::exists(dir.file("glib-2.0/settings/keyfile")));
}
