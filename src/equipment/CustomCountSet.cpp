#include "CustomCountSet.h"

#include <QHash>

#include <numeric>

// Kept column by column, so 100,000 groups (by ID) cost little more than their texts.
struct TCustomCountSet::Groups {
    std::vector<int> RowGroup; // the group of each row of the view
    std::vector<QString> Items;
    std::vector<int> Counts;
    // Added up per group while the groups are few; many groups are summed when stored.
    std::vector<double> Sums;
    bool Summed = true;
};

namespace {

// The rows of each group, group after group: rows[starts[g]] up to rows[starts[g + 1]].
void RowsByGroup(const std::vector<int>& rowGroup, size_t groups, std::vector<int>& starts,
                 std::vector<int>& rows) {
    starts.assign(groups + 1, 0);
    for (int group : rowGroup)
        ++starts[size_t(group) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    rows.resize(rowGroup.size());
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (size_t row = 0; row < rowGroup.size(); ++row)
        rows[size_t(next[size_t(rowGroup[row])]++)] = int(row);
}

} // namespace

TCustomCountSet::TCustomCountSet() {
    ItemField =
        AddFieldDef(FieldKind::String, QStringLiteral("Itm"), 50, true, QStringLiteral("项目"));
    CountField =
        AddFieldDef(FieldKind::Integer, QStringLiteral("Cnt"), 0, true, QStringLiteral("数"));
}

void TCustomCountSet::AddSum(const QString& sourceName, const QString& resultName,
                             const QString& label) {
    m_sums.append({sourceName, AddFieldDef(FieldKind::Float, resultName, 0, true, label)});
}

void TCustomCountSet::SetSourceSet(::DataSet* source) {
    m_source = source;
    m_columns = source ? GroupColumns(*source) : QList<const Field*>();
}

void TCustomCountSet::GroupLabels(QStringList& labels) const {
    labels.clear();
    for (const Field* column : m_columns)
        if (!column->DisplayLabel().isEmpty()) labels.append(column->DisplayLabel());
}

QString TCustomCountSet::StartLabel() const {
    for (const QString& name : PreferredColumns())
        for (const Field* column : m_columns)
            if (column->FieldName() == name && !column->DisplayLabel().isEmpty())
                return column->DisplayLabel();
    QStringList labels;
    GroupLabels(labels);
    return labels.value(0);
}

void TCustomCountSet::Count(const QString& label) {
    const auto column =
        std::find_if(m_columns.cbegin(), m_columns.cend(),
                     [&label](const Field* f) { return f->DisplayLabel() == label; });
    if (column == m_columns.cend() || !m_source || !m_source->Active()) return;
    const std::vector<int> sources = SumSources();
    const Groups groups = Collect(**column, sources);
    ItemField->SetDisplayLabel(label);
    Store(groups, sources);
}

// The rows are grouped by their stored values, a lookup by its key; each group is then named as
// the list shows it (dates in their display format, keys resolved) and groups of one name are
// merged where the first of them appeared. The cursor never moves, so the list does not repaint
// or lose its place.
TCustomCountSet::Groups TCustomCountSet::Collect(const Field& field,
                                                 const std::vector<int>& sources) const {
    const int column = field.IsLookup() ? field.LookupKey() : field.Index();
    std::vector<int> firstRows;
    Groups groups;
    groups.RowGroup = m_source->GroupRows(column, firstRows);
    std::vector<int> named(firstRows.size());
    QHash<QString, int> index;
    for (size_t group = 0; group < firstRows.size(); ++group) {
        const QVariant value = m_source->ValueAt(firstRows[group], column);
        const QString item =
            field.IsLookup() ? field.Resolve(value).toString() : field.FormatValue(value);
        auto found = index.constFind(item);
        if (found == index.cend()) {
            found = index.insert(item, int(groups.Items.size()));
            groups.Items.push_back(item);
        }
        named[group] = *found;
    }
    for (int& group : groups.RowGroup)
        group = named[size_t(group)];
    groups.Counts.assign(groups.Items.size(), 0);
    for (int group : groups.RowGroup)
        ++groups.Counts[size_t(group)];
    groups.Summed = groups.Items.size() <= SummedGroups;
    if (groups.Summed) AddUp(groups, sources);
    return groups;
}

// Row by row: a row's sums lie together in its stored block.
void TCustomCountSet::AddUp(Groups& groups, const std::vector<int>& sources) const {
    const size_t width = sources.size();
    groups.Sums.assign(groups.Items.size() * width, 0.0);
    for (size_t row = 0; row < groups.RowGroup.size(); ++row) {
        double* sums = groups.Sums.data() + size_t(groups.RowGroup[row]) * width;
        for (size_t s = 0; s < width; ++s)
            if (sources[s] >= 0) sums[s] += m_source->NumberAt(int(row), sources[s]);
    }
}

std::vector<int> TCustomCountSet::SumSources() const {
    std::vector<int> sources;
    for (const Sum& sum : m_sums) {
        const Field* field = m_source->FindField(sum.Source);
        sources.push_back(field ? field->Index() : -1);
    }
    return sources;
}

// Many groups: the rows are taken group after group and each group's sums go straight into its
// result row, so no table of sums per group is held. Either way the grid resets once.
void TCustomCountSet::Store(const Groups& groups, const std::vector<int>& sources) {
    std::vector<int> starts;
    std::vector<int> rows;
    if (!groups.Summed) RowsByGroup(groups.RowGroup, groups.Items.size(), starts, rows);
    const size_t width = sources.size();
    ::DataSet& result = DataSet();
    result.BeginLoad();
    std::vector<QVariant> values(size_t(result.FieldCount()));
    std::vector<double> sums(width, 0.0);
    for (size_t group = 0; group < groups.Items.size(); ++group) {
        if (groups.Summed)
            std::copy_n(groups.Sums.begin() + qsizetype(group * width), width, sums.begin());
        else
            SumRows(rows.data() + starts[group], rows.data() + starts[group + 1], sources, sums);
        values[size_t(ItemField->Index())] = groups.Items[group];
        values[size_t(CountField->Index())] = groups.Counts[group];
        for (size_t s = 0; s < width; ++s)
            values[size_t(m_sums[qsizetype(s)].Result->Index())] = sums[s];
        result.LoadRow(values);
    }
    result.EndLoad();
}

void TCustomCountSet::SumRows(const int* first, const int* last, const std::vector<int>& sources,
                              std::vector<double>& sums) const {
    std::fill(sums.begin(), sums.end(), 0.0);
    for (const int* row = first; row != last; ++row)
        for (size_t s = 0; s < sources.size(); ++s)
            if (sources[s] >= 0) sums[s] += m_source->NumberAt(*row, sources[s]);
}
