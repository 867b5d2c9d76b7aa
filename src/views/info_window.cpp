#include "views/info_window.h"

#include "controls/readable_color.h"
#include "controls/window_place.h"
#include "model/collection_model.h"
#include "model/font_convert.h"
#include "model/tree_node.h"
#include "platform/qt/anchors.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QTextCursor>
#include <QTextEdit>
#include <vector>

namespace {
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
} // namespace

InfoWindow::Counts InfoWindow::count(const CollectionModel &model)
{
    Counts counts;
    // A list of nodes still to visit, not recursion: a tree may be as deep as the model allows.
    std::vector<const TreeNode *> pending;
    for (int row = model.sectionCount() - 1; row >= 0; --row)
        pending.push_back(model.section(row));
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        ++counts.nodes;
        if (const std::optional<NodeDataRef> data = node->data()) {
            switch (data->kind()) {
            case DataKind::PlainText:
                ++counts.plainText;
                break;
            case DataKind::FormattedText:
                ++counts.formattedText;
                break;
            case DataKind::Images:
                ++counts.images;
                break;
            case DataKind::None:
                break;
            }
        } else {
            ++counts.withoutData;
        }
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
    return counts;
}

InfoWindow *InfoWindow::open(Workspace &workspace, const std::optional<FontChoice> &textFont, QWidget &owner)
{
    if (!workspace.tree())
        return nullptr;
    auto *window = new InfoWindow(workspace.model(), textFont, owner,
                                  QDir::toNativeSeparators(workspace.document().folder()));
    window->show();
    return window;
}

InfoWindow::InfoWindow(const CollectionModel &model, const std::optional<FontChoice> &textFont, QWidget &owner,
                       const QString &folder)
    : QWidget(&owner, Qt::Window)
{
    // A window without a caption is listed by the program's name alone; this one says what it is.
    setWindowTitle(tx(Txt::info_caption));
    setWindowIcon(owner.windowIcon());
    setFont(owner.font());
    resize(kSize, kSize);
    WindowPlace::settle(*this, owner, QStringLiteral("info"));

    m_view = new QTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setAccessibleName(tx(Txt::info_caption));
    m_view->setGeometry(1, 1, width() - 10, height() - 10);
    setAnchors(m_view, AnchorAll);

    // The window title names the collection only; here is where it lies.
    if (!folder.isEmpty())
        addLine(tx(Txt::info_folder) + folder, kRed);
    const Counts c = count(model);
    const auto number = [](qsizetype n) { return QString::number(n); };
    addLine(tx(Txt::info_nodes) + number(c.nodes), kRed);
    addLine(tx(Txt::info_of_them), kBlue);
    addLine(tx(Txt::info_plain_text) + number(c.plainText), kBlue);
    addLine(tx(Txt::info_formatted_text) + number(c.formattedText), kBlue);
    addLine(tx(Txt::info_images) + number(c.images), kBlue);
    addLine(tx(Txt::info_without_data) + number(c.withoutData), kBlue);
    addLine(tx(Txt::info_font_set), kRed);
    if (textFont) {
        // Size and style as the files describe a font.
        const FontSpec spec = fromQFont(textFont->font, textFont->color);
        addLine(tx(Txt::info_font_name) + spec.face, kBlue);
        addLine(tx(Txt::info_font_size) + QString::number(spec.size), kBlue);
        addSampleLine(tx(Txt::info_font_color), textFont->color);
        addLine(tx(Txt::info_font_style) + QString::number(spec.style), kBlue);
    } else {
        addLine(tx(Txt::info_no_font), kRed);
    }
}

void InfoWindow::addLine(const QString &text, const QColor &color)
{
    // Red and blue are meant for a light page: on a dark one they are lightened until they read.
    const QColor page = m_view->palette().color(QPalette::Base);
    QTextCharFormat format;
    format.setForeground(readableColor(color, page));
    insertLine(text, format);
}

void InfoWindow::addSampleLine(const QString &text, const QColor &color)
{
    // The line shows the font's own colour, so the colour stays; a page it would vanish on gets
    // a ground under the line that it stands out from.
    const QColor page = m_view->palette().color(QPalette::Base);
    QTextCharFormat format;
    format.setForeground(color);
    if (contrastRatio(color, page) < kLeastContrast)
        format.setBackground(contrastingGrey(color));
    insertLine(text, format);
}

void InfoWindow::insertLine(const QString &text, const QTextCharFormat &format)
{
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_view->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
}
