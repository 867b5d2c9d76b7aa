#pragma once

// Collections for the search benchmarks: deterministic, Russian prose, plain-text (MS) and
// formatted-text (MR, as RichEdit wrote it: \'hh escapes in code page 1251, the format changing
// every few words) data files, a few image files, and one tree node per data file. The hit word
// lies in about one file in thirty, at a random line.

#include "formats/plain_text_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace searchgen {

// Occurs nowhere in the prose, so every hit is a planted one.
inline const QString kHitWord = QStringLiteral("синхрофазотрон");

struct Options {
    int collections = 20;
    int files = 10000;          // over all collections
    qsizetype averageSize = 5000; // bytes of a data file, roughly
    int hitOneIn = 30;
};

struct Summary {
    int files = 0;
    int hitFiles = 0;
    qint64 bytes = 0;
};

class Generator {
public:
    explicit Generator(std::uint32_t seed = 12345) : m_state(seed) {}

    QString sentence()
    {
        static const std::array words{
            "сегодня", "вечером", "нужно", "купить", "молоко", "хлеб", "и", "в", "на", "для",
            "заметка", "встреча", "с", "коллегами", "обсудили", "проект", "договорились", "перенести",
            "сроки", "квартира", "ремонт", "обои", "краска", "дача", "огород", "посадить", "картошку",
            "рецепт", "пирога", "мука", "сахар", "яйца", "масло", "духовка", "минут", "градусов",
            "книга", "прочитал", "главу", "интересная", "мысль", "автор", "пишет", "что", "время",
            "деньги", "счёт", "оплатить", "до", "пятницы", "позвонить", "маме", "врач", "записаться",
            "приём", "анализы", "поездка", "билеты", "поезд", "гостиница", "море", "погода", "дождь",
            "солнце", "работа", "отчёт", "начальник", "совещание", "понедельник", "вторник", "план",
            "задачи", "список", "важно", "не", "забыть", "потом", "который", "очень", "хорошо"};
        QString s;
        const int n = 5 + int(next() % 12);
        for (int i = 0; i < n; ++i) {
            QString w = QString::fromUtf8(words[next() % words.size()]);
            if (i == 0)
                w[0] = w[0].toUpper();
            s += (i ? QStringLiteral(" ") : QString()) + w;
            if (i + 1 < n && next() % 7 == 0)
                s += QLatin1Char(',');
        }
        return s + (next() % 5 == 0 ? QStringLiteral("!") : QStringLiteral("."));
    }

    // Lines of about size bytes in UTF-8; with hit, one of them carries the hit word.
    QStringList lines(qsizetype size, bool hit)
    {
        QStringList out;
        qsizetype bytes = 0;
        while (bytes < size) {
            QString line;
            const int sentences = 1 + int(next() % 4);
            for (int i = 0; i < sentences; ++i)
                line += (i ? QStringLiteral(" ") : QString()) + sentence();
            if (next() % 9 == 0)
                line.clear(); // an empty line between paragraphs
            bytes += line.toUtf8().size() + 2;
            out.append(line);
        }
        if (hit) {
            const qsizetype at = qsizetype(next() % std::uint32_t(out.size()));
            out[at] += QStringLiteral(" Это ") + kHitWord + QStringLiteral(" в тексте.");
        }
        return out;
    }

    QByteArray plainText(qsizetype size, bool hit)
    {
        FontSpec font;
        font.face = QStringLiteral("Times New Roman");
        font.size = 12;
        return writePlainTextFile(font, lines(size, hit));
    }

    // RTF roughly twice as large as its text, since every Cyrillic letter takes four bytes.
    QByteArray formattedText(qsizetype size, bool hit)
    {
        static constexpr std::array kFormats{"\\b ", "\\b0 ", "\\i ", "\\i0 ", "\\f1 ", "\\f0 ", "\\fs28 ",
                                             "\\fs24 ", "\\cf1 ", "\\cf0 ", "\\ul ", "\\ulnone "};
        static constexpr char kHex[] = "0123456789abcdef";
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}"
                         "{\\f1\\fnil\\fcharset204 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                         "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs24 ";
        const QStringList text = lines(size / 3, hit);
        for (const QString &line : text) {
            int letters = 0;
            for (const QChar c : line) {
                const char16_t u = c.unicode();
                if (u >= 0x410 && u <= 0x44F) {
                    const unsigned byte = 0xC0 + (u - 0x410);
                    rtf += "\\'";
                    rtf += kHex[byte >> 4];
                    rtf += kHex[byte & 15];
                } else if (u == 0x401 || u == 0x451) {
                    rtf += u == 0x401 ? "\\'a8" : "\\'b8";
                } else {
                    rtf += char(u);
                    // Formats change between words, never inside the hit word.
                    if (u == ' ' && ++letters % 4 == 0 && next() % 3 == 0)
                        rtf += kFormats[next() % kFormats.size()];
                }
            }
            rtf += "\\par\r\n";
        }
        rtf += "}\r\n";
        rtf += '\0';
        return rtf;
    }

    QByteArray image(qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(next() >> 4);
        return bytes;
    }

    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    std::uint32_t m_state;
};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// folder/Колл-NN for each collection; false when a file cannot be written.
inline bool writeCollections(const QString &folder, const Options &o, Summary *summary)
{
    Generator g;
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int c = 0; c < o.collections; ++c) {
        const QDir collection(QDir(folder).filePath(QStringLiteral("Сборник %1").arg(c + 1, 2, 10, QLatin1Char('0'))));
        if (!QDir().mkpath(collection.filePath(QStringLiteral("Res"))))
            return false;
        const QDir res(collection.filePath(QStringLiteral("Res")));
        QByteArray tree = "R|0|" + QStringLiteral("Раздел %1").arg(c + 1).toUtf8() + "|0|\r\n";
        const int files = o.files / o.collections + (c < o.files % o.collections ? 1 : 0);
        for (int f = 0; f < files; ++f) {
            const std::uint32_t kind = g.next() % 20;
            const char *code = kind < 10 ? "MS" : kind < 18 ? "MR" : "IM";
            QString name = QString::fromLatin1(code);
            for (int i = 0; i < 4; ++i)
                name += QLatin1Char(chars[g.next() % 36]);
            name += QString::number(f); // unique within the folder
            // Sizes spread from a tenth to twice the average.
            const qsizetype size = o.averageSize / 10 + qsizetype(g.next() % std::uint32_t(o.averageSize * 19 / 10));
            const bool hit = kind < 18 && g.next() % std::uint32_t(o.hitOneIn) == 0;
            QByteArray bytes = kind < 10 ? g.plainText(size, hit) : kind < 18 ? g.formattedText(size, hit) : g.image(size);
            if (!writeFile(res.filePath(name), bytes))
                return false;
            summary->files += 1;
            summary->hitFiles += hit ? 1 : 0;
            summary->bytes += bytes.size();
            const QString caption = g.sentence().left(40);
            tree += "P|1|" + caption.toUtf8() + "|" + QByteArray(kind < 10 ? "2" : kind < 18 ? "3" : "4") + "|"
                + QByteArray(code) + "@" + name.toUtf8() + "\r\n";
        }
        if (!writeFile(collection.filePath(QStringLiteral("SpisTree.txt")), tree))
            return false;
    }
    return true;
}

} // namespace searchgen
