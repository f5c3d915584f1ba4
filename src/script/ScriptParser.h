#pragma once

#include "script/ScriptProgram.h"

// TarnScript, from the loosest binding to the tightest:
//
//     function name(a, b) ...     a program is any number of these
//     ;
//     :=                          from the right; all the others from the left
//     >  <  >=  <=  =  <>
//     +  -
//     *  /  div  ^  %
//     1  2.5  true  'text'  variable  builtIn(...)  -factor  (...)
//
// Comments are in braces, and case matters only in "div". A script has no variables but those that its host lends it.
// Bad text raises ETarScriptSyntaxError.

namespace tarn {

/// Whether the errors of ParseSimpleExpression quote the text.
inline bool ScriptVerboseMessages = false;

std::unique_ptr<TTarScriptProgram> ParseProgram(std::string_view text, const TTarScriptValueList& variables);

/// An expression without ";" and ":=".
std::unique_ptr<TTarScriptExpression> ParseSimpleExpression(std::string_view text,
                                                            const TTarScriptValueList& variables = {});

/// The same, with its result converted to a float.
std::unique_ptr<TTarScriptExpression> ParseFloatExpression(std::string_view text,
                                                           const TTarScriptValueList& variables = {});

/// The value of a text such as "2 * pi". The errors of the evaluation are raised too.
double ParseConstantFloatExpression(std::string_view text);

} // namespace tarn
