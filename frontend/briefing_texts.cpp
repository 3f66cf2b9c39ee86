/*
 * Stores the briefing texts as two constant tables of views over string literals, which live as
 * long as the program. Neighbouring literals join into one entry, so commas, not line breaks,
 * separate the levels, and each piece must carry its own blank at the joint. A lost comma would
 * merge two levels, shift the later ones and leave the last entry empty without a compile error,
 * while a thirteenth entry would not compile. The header's extern declarations make these const
 * tables visible to other sources.
 */
#include "frontend/briefing_texts.h"

namespace rescue::Briefings {

// Spelled as the game shows them; both level-8 texts end in a blank.
const Table animals = {
    "Move your Ambulance And Rescue Animals",
    "Move your Ambulance And Rescue Animals",
    "An emergency occurred in nearby city of Australian Jungle. Move to the Fire Place And Rescue "
    "the Animals "
    "before its too late",
    "An emergency occurred in nearby Village of Australian Jungle. Move to the Fire Place And "
    "Rescue the Animals "
    "before its too late",
    "Massive fire in the middle of the Jungle evolving for the extinction of Forest life. Save the "
    "World from "
    "extinction before its too late",
    "Bushfires evolving. They are more like fire bulls exploding. Save Animals before its to late",
    "Fire is evolving at different Places. You have to blow out the whole Fire And save the "
    "Animals in the given "
    "time",
    "Now its time to move inside the Jungle. Find Out the Fire Places, water the fire And Rescue "
    "the Animals ",
    "Move into the middle of the Jungle And water the Bushfires at different Places. Also Rescue "
    "the Animals that "
    "are caught around the Fire Place",
    "Move into the and find out the Bushfire and water them before its too late. Also Rescue the "
    "Animals that are "
    "caught around the Fire Place",
    "Bushfire have caught few dense areas of Jungle. Some Animals are also dead. Safe the ones "
    "remained behind",
    "Take your Fire Brigade or Fly your Helicopter around the areas and water at maximum Places "
    "where you see "
    "Bushfires. Safe the Animals",
};

// Matches the animals table level by level, so both must keep the same order. It is not a plain
// swap of one word: level 5 reads the same in both, level 6 ends in "too Late" here and "to late"
// there, and level 11 has "Save" here and "Safe" there. A change to one table therefore has to be
// carried over to the other by hand.
const Table civilians = {
    "Move your Ambulance And Rescue Civillians",
    "Move your Ambulance And Rescue Civillians",
    "An emergency occurred in nearby city of Australian Jungle. Move to the Fire Place And Rescue "
    "the Civillians "
    "before its too late",
    "An emergency occurred in nearby Village of Australian Jungle. Move to the Fire Place And "
    "Rescue the "
    "Civillians before its too late",
    "Massive fire in the middle of the Jungle evolving for the extinction of Forest life. Save the "
    "World from "
    "extinction before its too late",
    "Bushfires evolving. They are more like fire bulls exploding. Save Civillians before its too "
    "Late",
    "Fire is evolving at different Places. You have to blow out the whole Fire And save the "
    "Civillians in the "
    "given time",
    "Now its time to move inside the Jungle. Find Out the Fire Places, water the fire And Rescue "
    "the Civillians ",
    "Move into the middle of the Jungle And water the Bushfires at different Places. Also Rescue "
    "the Civillians "
    "that are caught around the Fire Place",
    "Move into the and find out the Bushfire and water them before its too late. Also Rescue the "
    "Civillians that "
    "are caught around the Fire Place",
    "Bushfire have caught few dense areas of Jungle. Some Civillians are also dead. Save the ones "
    "remained behind",
    "Take your Fire Brigade or Fly your Helicopter around the areas and water at maximum Places "
    "where you see "
    "Bushfires. Save the Civillians",
};

}  // namespace rescue::Briefings
