// Field-by-field comparison of two compiled reports, driven by the field
// tables of the model and of compiled expressions: every stored field of
// every record reached from the reports is compared, pointers by what they
// lead to, so that two reports compare equal when they hold the same
// definition whatever their addresses.
#pragma once

#include <string>
#include <vector>

struct ReportObject;

// The differences between `a` and `b`, each as "path: what differs", at most
// `limit` of them; empty when the definitions are the same. Fields listed in
// `ignored` (by their names in the field tables, such as "dataRows") are not
// compared.
std::vector<std::string> modelDifferences(const ReportObject* a, const ReportObject* b,
                                          const std::vector<std::string>& ignored = {}, std::size_t limit = 20);
