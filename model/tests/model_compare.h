// Field-by-field comparison of two compiled reports, driven by the field
// tables of the model and of compiled expressions: every stored field of
// every record reached from the reports is compared, pointers by what they
// lead to, so that two reports compare equal when they hold the same
// definition whatever their addresses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ReportObject;

struct CompareOptions {
  std::vector<std::string> ignoredFields;  // by their names in the field tables, such as "dataRows"
  std::vector<std::string> ignoredPaths;   // whole paths as the differences name them
  std::size_t limit = 20;                  // differences reported at most
};

// The differences between `a` and `b`, each as "path: what differs"; empty
// when the definitions are the same. Objects are named in paths by their
// kind record and name ("ComputeObject(total).width.axis").
std::vector<std::string> modelDifferences(const ReportObject* a, const ReportObject* b,
                                          const CompareOptions& options = {});
