// The Help manual as the build ships it: every address of its pages (links, pictures, the style
// sheet) names a file of the manual's own folder, nothing is fetched from elsewhere or run, and
// every page can be reached from the index page.
#include "tests/support/BuiltFile.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QUrl>

namespace pixmoor::test {
namespace {

struct ManualPage {
    QStringList addresses;  // every href and src, as written
    QStringList scripts;    // the script elements and on... handlers found
};

void collectManualNodes(const GumboNode* node, ManualPage& page) {
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_SCRIPT)
        page.scripts << QStringLiteral("<script>");
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        const QString name = QString::fromUtf8(attribute->name).toLower();
        if (name == QLatin1String("href") || name == QLatin1String("src"))
            page.addresses << QString::fromUtf8(attribute->value);
        else if (name.startsWith(QLatin1String("on")))
            page.scripts << name;
    }
    for (unsigned i = 0; i < e.children.length; ++i)
        collectManualNodes(static_cast<const GumboNode*>(e.children.data[i]), page);
}

ManualPage parseManualPage(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray text = file.readAll();
    GumboOutput* output =
        gumbo_parse_with_options(&kGumboDefaultOptions, text.constData(), size_t(text.size()));
    ManualPage page;
    collectManualNodes(output->root, page);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return page;
}

TEST(HelpManual, EveryAddressNamesAFileOfTheManualAndEveryPageIsReachable) {
    const QDir folder(builtFile("help"));
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html"))) << folder.path().toStdString();
    ASSERT_GT(pages.size(), 1);

    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList toRead{QStringLiteral("index.html")};
    bool styled = false;
    while (!toRead.isEmpty()) {
        const QString name = toRead.takeFirst();
        const ManualPage page = parseManualPage(folder.filePath(name));
        EXPECT_TRUE(page.scripts.isEmpty())
            << name.toStdString() << ": " << page.scripts.join(' ').toStdString();
        for (const QString& address : page.addresses) {
            const QUrl url(address);
            // Only a file of the folder itself: no scheme, host, absolute path or subfolder.
            const QString file = url.path();
            const bool local = url.scheme().isEmpty() && url.host().isEmpty() && !file.isEmpty() &&
                               !file.contains(u'/') && !file.contains(u'\\');
            EXPECT_TRUE(local) << name.toStdString() << ": " << address.toStdString();
            if (!local)
                continue;
            EXPECT_TRUE(folder.exists(file)) << name.toStdString() << ": " << address.toStdString();
            styled = styled || file.endsWith(QLatin1String(".css"));
            if (file.endsWith(QLatin1String(".html")) && folder.exists(file) &&
                !reached.contains(file)) {
                reached.insert(file);
                toRead << file;
            }
        }
    }
    EXPECT_TRUE(styled);
    for (const QString& name : pages)
        EXPECT_TRUE(reached.contains(name))
            << name.toStdString() << " is not reachable from index.html";
}

}  // namespace
}  // namespace pixmoor::test
