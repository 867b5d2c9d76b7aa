#pragma once

// Large collections for the benchmarks: deterministic for a seed, Russian captions, depth up to 8,
// about a third of the nodes carrying a data reference (only leaf subsections, as the program
// allows). No data files are written; Res is created empty.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <random>
#include <vector>

namespace benchgen {

struct Options {
    int nodes = 1000;
    unsigned seed = 1;
    int maxDepth = 8;
    double sectionShare = 0.02; // chance that a node starts a new section
    double dataShare = 1.0 / 3; // share of all nodes that carry data
};

inline QString caption(std::mt19937 &rng)
{
    static const std::array nouns{
        "Покупки", "Счета", "Рецепты", "Заметки", "Путешествия", "Работа", "Проекты", "Книги",
        "Фильмы", "Здоровье", "Семья", "Дача", "Автомобиль", "Учёба", "Идеи", "Встречи",
        "Письма", "Документы", "Фотографии", "Музыка", "Сад и огород", "Ремонт квартиры",
        "Расходы", "Контакты", "Пароли", "Черновики", "Отчёты", "Лекции", "Цитаты", "Планы"};
    static const std::array adjectives{"важные", "старые", "новые", "летние", "зимние", "личные",
                                       "общие", "срочные", "архивные", "разные"};
    std::uniform_int_distribution<size_t> noun(0, nouns.size() - 1);
    std::uniform_int_distribution<size_t> adjective(0, adjectives.size() - 1);
    std::uniform_int_distribution<int> form(0, 5);
    QString text = QString::fromUtf8(nouns[noun(rng)]);
    switch (form(rng)) {
    case 0: text += QLatin1Char(' ') + QString::fromUtf8(adjectives[adjective(rng)]); break;
    case 1: text += QStringLiteral(" %1").arg(2000 + int(rng() % 26)); break;
    case 2: text += QStringLiteral(" № %1").arg(int(rng() % 300) + 1); break;
    case 3: text = QString::fromUtf8(adjectives[adjective(rng)]) + QLatin1Char(' ') + text.toLower(); break;
    default: break;
    }
    return text;
}

inline QString dataRef(std::mt19937 &rng)
{
    static const std::array kinds{"MS", "MS", "MS", "MS", "MS", "MR", "MR", "MR", "IM", "IM"};
    static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QString kind = QString::fromLatin1(kinds[rng() % kinds.size()]);
    QString ref = kind + QLatin1Char('@');
    if (rng() % 10 != 0) { // a few were never saved
        ref += kind;
        for (int i = 0; i < 4; ++i)
            ref += QLatin1Char(chars[rng() % 36]);
    }
    return ref;
}

// The depths of the nodes in file order; the first is a section.
inline std::vector<int> depths(const Options &o, std::mt19937 &rng)
{
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<int> out;
    out.reserve(size_t(o.nodes));
    int depth = 0;
    for (int i = 0; i < o.nodes; ++i) {
        if (i == 0 || chance(rng) < o.sectionShare) {
            depth = 0;
        } else {
            // Deeper, a sibling, or back up to a shallower subsection.
            const double c = chance(rng);
            if (depth < o.maxDepth && (depth == 0 || c < 0.35))
                ++depth;
            else if (c >= 0.75)
                depth = 1 + int(rng() % unsigned(depth));
        }
        out.push_back(depth);
    }
    return out;
}

inline QByteArray treeFile(const Options &o)
{
    std::mt19937 rng(o.seed);
    const std::vector<int> d = depths(o, rng);
    std::vector<size_t> leaves;
    for (size_t i = 0; i < d.size(); ++i) {
        const bool leaf = i + 1 == d.size() || d[i + 1] <= d[i];
        if (d[i] > 0 && leaf)
            leaves.push_back(i);
    }
    const double share = leaves.empty() ? 0 : std::min(1.0, o.dataShare * double(o.nodes) / double(leaves.size()));
    std::vector<bool> withData(d.size(), false);
    std::uniform_real_distribution<double> chance(0, 1);
    for (size_t i : leaves)
        withData[i] = chance(rng) < share;

    QByteArray out;
    out.reserve(qsizetype(d.size()) * 48);
    for (size_t i = 0; i < d.size(); ++i) {
        const QString ref = withData[i] ? dataRef(rng) : QString();
        int icon = d[i] == 0 ? 0 : 1;
        if (ref.startsWith(QLatin1String("MS")))
            icon = 2;
        else if (ref.startsWith(QLatin1String("MR")))
            icon = 3;
        else if (ref.startsWith(QLatin1String("IM")))
            icon = 4;
        out += d[i] == 0 ? "R|" : "P|";
        out += QByteArray::number(d[i]) + '|' + caption(rng).toUtf8() + '|' + QByteArray::number(icon) + '|'
            + ref.toUtf8() + "\r\n";
    }
    return out;
}

// folder/SpisTree.txt and an empty folder/Res; false when either cannot be made.
inline bool collection(const QString &folder, const Options &o)
{
    QDir dir;
    if (!dir.mkpath(QDir(folder).filePath(QStringLiteral("Res"))))
        return false;
    QFile file(QDir(folder).filePath(QStringLiteral("SpisTree.txt")));
    return file.open(QIODevice::WriteOnly) && file.write(treeFile(o)) >= 0;
}

} // namespace benchgen
