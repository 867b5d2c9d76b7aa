#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// The program's own notice window: sizes itself to a text of one or more lines, stays on top,
// and is usually shown without blocking the caller. One instance serves the whole run.
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(QWidget *owner = nullptr);

    // withButton shows "Да"; a modal notice returns only when the window closes; an empty
    // separator means one line.
    void showNotice(const QString &text, const QString &caption, bool withButton,
                    const QString &separator, bool modal);

    // A note without a button that leaves the focus where it is: the user goes on typing.
    void showQuietNotice(const QString &text, const QString &caption);

    const QList<QLabel *> &noticeLines() const { return m_lines; }
    QPushButton *yesButton() const { return m_yes; }

    // Splits a text into its lines: an empty last piece is not a line.
    static QStringList splitNoticeLines(const QString &text, const QString &separator);

private:
    void clearLines();
    void onYes();

    QList<QLabel *> m_lines;
    QPushButton *m_yes = nullptr;
    bool m_quiet = false;
};
