// Where a site is: on the Earth or in space, by its distance from the
// geocentre.
#ifndef REDUCTION_SPACE_SITE_H_
#define REDUCTION_SPACE_SITE_H_

namespace reduction {

// Earth radii.  A site farther than this from the geocentre is in space, given
// by declination and right ascension; one at this distance or nearer is on the
// Earth, given by geographic latitude and longitude.
constexpr long double SpaceSiteLimit = 1.1L;

}  // namespace reduction

#endif  // REDUCTION_SPACE_SITE_H_
