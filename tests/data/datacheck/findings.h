#pragma once
// What the data check found: each finding names the rule, the file, the
// element path inside it and what is wrong. Errors fail the check; warnings
// are printed for whoever tunes the data.
#include <string>
#include <vector>

namespace DataCheck {

struct Finding {
  bool error = true;
  std::string rule;  // "F4", "S3", "C12", ...
  std::string file;
  std::string path;  // element path inside the file ("" for the whole file)
  std::string text;
};

class cFindings {
 public:
  void error(const std::string& rule, const std::string& file, const std::string& path, const std::string& text);
  void warning(const std::string& rule, const std::string& file, const std::string& path, const std::string& text);

  const std::vector<Finding>& all() const { return m_findings; }
  // The findings whose rule starts with the prefix ("F", "C1"), one line each.
  std::vector<std::string> errors(const std::string& rule_prefix) const;
  std::vector<std::string> warnings(const std::string& rule_prefix) const;

  static std::string format(const Finding& finding);

 private:
  std::vector<Finding> m_findings;
};

}  // namespace DataCheck
