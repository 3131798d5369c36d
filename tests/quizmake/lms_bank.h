// SPDX-License-Identifier: MIT
#pragma once
// A GIFT bank laid out as learning-management systems export theirs: CRLF line ends,
// categories, titles on every question, HTML paragraphs, line breaks and entities, an
// image, Markdown, weights, feedback, wildcards, and questions the player cannot ask
// among those it can. Written for these tests.
#include <string>

namespace qp::test {

inline std::string lmsBank() {
  std::string bank = R"(// question: 101  name: Verbs
$CATEGORY: $course$/top/Default for English/Grammar

::Verbs::[html]<p>Read the text.</p><p>Which word is a verb?</p>{=run ~table ~blue}

::Boiling::[html]Water boils at 100&#176;C or 212&deg;F.<br>Which scale does science use?{
	=Celsius#Right&nbsp;&ndash; nearly everywhere.
	~Fahrenheit#No, that is the other one.
	~%50%Kelvin
}

::Picture::[html]<p>Look at the picture.</p><p><img src\="@@PLUGINFILE@@/cat.png" alt\="a cat"></p><p>Which animal is it?</p>{=cat ~dog ~bird}

$CATEGORY: $course$/top/Default for English/Science

::Energy::[markdown]Einstein linked **mass** and *energy*\: which letter stands for the speed of light?{=c#The *speed* of light. ~m ~E}

::Holidays::Write about your holidays.{}

This part is about the planets.

::Pi::What is pi to two places?{#3.14:0.005}

::Wall::[html]<p>In which year did the Berlin Wall fall?</p>{#1989#<p>It fell on 9&nbsp;November.</p>}

::Earth::[html]The Earth goes round the Sun.{T#Look again.#Yes&\#44; once a year.}

::Rings::Which planet has the brightest rings?{=*Saturn*#Its rings are ice. =%50%*ringed planet*}

::Capitals::[html]<p>Match each country with its capital.</p>{=France -> Paris =Italy -> Rome =Spain -> Madrid}

::Moons::Match each planet with a moon.{=Earth -> Moon =Mars -> Phobos = -> Titan}

::Gases::Which of these are noble gases?{~%50%Neon ~%50%Argon ~%-100%Oxygen}

::Copper::[plain]Which metal is Cu?{=Copper ~Tin ####Cu comes from the Latin cuprum.}
)";
  // As exported: every line ends in CRLF.
  std::string crlf;
  for (char c : bank) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace qp::test
