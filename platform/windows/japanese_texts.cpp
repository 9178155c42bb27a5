#include "platform/windows/japanese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace platform {

namespace {

struct SuppliedText {
    const char* context;
    const char* source;
    const char* japanese;
};

// Qt's file dialogs name the kinds of entries in a context its Japanese catalogue does not know
// yet; the words are those the catalogue gives them elsewhere.
constexpr SuppliedText kSuppliedTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
};

// Consulted before the catalogue; answers only its own texts. File dialogs ask from the thread
// that reads folders too, so it holds no state.
class SuppliedTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        for (const SuppliedText& text : kSuppliedTexts) {
            if (context && source && std::strcmp(context, text.context) == 0 && std::strcmp(source, text.source) == 0) {
                return QString::fromUtf8(text.japanese);
            }
        }
        return {};
    }
};

}  // namespace

void SpeakJapanese()
{
    QCoreApplication* application = QCoreApplication::instance();
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Set before any thread of Qt's starts: the threads that read folders follow it too.
    QLocale::setDefault(japanese);
    auto* catalogue = new QTranslator(application);
    if (catalogue->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(catalogue);
    }
    QCoreApplication::installTranslator(new SuppliedTexts(application));
}

}  // namespace platform
