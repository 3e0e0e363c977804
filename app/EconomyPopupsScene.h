#pragma once

// The economy's popup scripts and their parts on the popup templates of the
// same names (the not-enough-currency popup with its offer items). Call after
// the templates are registered.
void ExtendEconomyPopups();
