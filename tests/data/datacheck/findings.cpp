/*
 * Keeps the findings in the order they are reported and hands them back by rule prefix as
 * formatted lines. error and warning differ only in the flag stored; the two filters test that
 * flag and ruleMatches.
 */
#include "findings.h"

namespace DataCheck {

namespace {

// "C1" must not take "C12": a prefix matches the whole rule or stops before a digit.
bool ruleMatches(const std::string& rule, const std::string& prefix) {
  // Prefix "C1" matches "C1" but not "C12", because it holds a digit; prefix "C" matches "C12"; an
  // empty prefix matches every rule.
  if (rule.compare(0, prefix.size(), prefix) != 0) return false;
  if (rule.size() == prefix.size()) return true;
  const bool prefix_has_digit = prefix.find_first_of("0123456789") != std::string::npos;
  return !prefix_has_digit;
}

}  // namespace

void cFindings::error(const std::string& rule, const std::string& file, const std::string& path,
                      const std::string& text) {
  m_findings.push_back({true, rule, file, path, text});
}

void cFindings::warning(const std::string& rule, const std::string& file, const std::string& path,
                        const std::string& text) {
  m_findings.push_back({false, rule, file, path, text});
}

std::vector<std::string> cFindings::errors(const std::string& rule_prefix) const {
  std::vector<std::string> out;
  for (const Finding& f : m_findings)
    if (f.error && ruleMatches(f.rule, rule_prefix)) out.push_back(format(f));
  return out;
}

std::vector<std::string> cFindings::warnings(const std::string& rule_prefix) const {
  std::vector<std::string> out;
  for (const Finding& f : m_findings)
    if (!f.error && ruleMatches(f.rule, rule_prefix)) out.push_back(format(f));
  return out;
}

std::string cFindings::format(const Finding& f) {
  // Gives e.g. "error C4 particles/particles.xml <particles[0]/effect[3]>: ...", without the angle
  // brackets part when the path is empty.
  std::string line = (f.error ? "error " : "warning ") + f.rule + " " + f.file;
  if (!f.path.empty()) line += " <" + f.path + ">";
  return line + ": " + f.text;
}

}  // namespace DataCheck
