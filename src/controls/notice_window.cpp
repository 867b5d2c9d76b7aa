/*
 * Rebuilds one reusable dialog for each notice: the old labels go, the text is split into new
 * ones, the window is sized and placed from them, and then it is shown either blocking or not. The
 * labels stay until the next notice or a press of the button, which deletes them and closes the
 * window.
 */
#include "controls/notice_window.h"

#include "formats/field.h"
#include "texts/texts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

NoticeWindow::NoticeWindow(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    // The notice speaks in its owner's font, as the controls of the main window do.
    setAttribute(Qt::WA_WindowPropagation);
    m_yes = new QPushButton(tx(Txt::notice_yes), this);
    m_yes->hide();
    connect(m_yes, &QPushButton::clicked, this, &NoticeWindow::onYes);
    hide();
}

QStringList NoticeWindow::splitNoticeLines(const QString &text, const QString &separator)
{
    if (separator.isEmpty() || !text.contains(separator))
        return {text};
    QStringList lines = text.split(separator);
    // With ";" as separator, "a;b;" gives "a" and "b". The result keeps at least one entry, even
    // for an empty text, and showNotice relies on that when it takes the last label.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void NoticeWindow::clearLines()
{
    // The list is emptied with the labels, or it would keep dangling pointers.
    qDeleteAll(m_lines);
    m_lines.clear();
}

void NoticeWindow::showNotice(const QString &text, const QString &caption, bool withButton,
                         const QString &separator, bool modal)
{
    clearLines();
    const QStringList lines = splitNoticeLines(text, separator);
    const QFontMetrics fm(font());
    const int h = fm.height();
    int widest = 0;
    for (int i = 0; i < lines.size(); ++i) {
        auto *label = new QLabel(lines[i], this);
        const int w = fm.horizontalAdvance(lines[i]);
        // With a font height of 16, three lines start at 2, 20 and 38, and the window is 38 + 53 =
        // 91 high.
        const int top = lines.size() == 1 ? 12 : 2 + i * (h + 2);
        label->setGeometry(2, top, w, 20);
        label->show();
        m_lines << label;
        widest = qMax(widest, w);
    }
    widest = qMax(widest, fm.horizontalAdvance(caption));
    widest = qMax(widest, 200);
    const int lastTop = m_lines.last()->y();
    const int width = widest + 4;
    const int height = lastTop + 53;
    setFixedSize(width, height);

    // The left edge uses half the text's length in UTF-8 bytes, the top edge sits at mid-screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(0, 0);
    const int left = qRound(screenSize.width() / 2.0) - int(text.toUtf8().size() / 2);
    const int top = qRound(screenSize.height() / 2.0);
    move(left, top);
    setWindowTitle(caption);

    if (withButton) {
        // The button ends at lastTop + 43, ten pixels above the bottom edge.
        m_yes->setGeometry(width / 2 - 15, lastTop + 23, 50, 20);
        m_yes->show();
    } else {
        m_yes->hide();
    }
    if (modal) {
        exec();
    } else {
        setAttribute(Qt::WA_ShowWithoutActivating, m_quiet);
        show();
        raise();
        if (!m_quiet)
            activateWindow();
    }
}

void NoticeWindow::showQuietNotice(const QString &text, const QString &caption)
{
    // The flag holds for this one call, which can reset it at once because a non-modal showNotice
    // returns without waiting.
    m_quiet = true;
    showNotice(text, caption, false, QString(), false);
    m_quiet = false;
}

void NoticeWindow::onYes()
{
    clearLines();
    update();
    close();
}
